#pragma once
// LogCapture: while alive, collects every Log message instead of writing it, so tests can
// assert exact texts. Restores the standard-error sink when it goes.

#include "core/Log.h"

#include <string>
#include <utility>
#include <vector>

class LogCapture {
public:
	std::vector<std::pair<Log::Level, std::string>> entries;

	LogCapture();
	~LogCapture();
	LogCapture(const LogCapture&) = delete;
	LogCapture& operator=(const LogCapture&) = delete;

	bool has(Log::Level level, const std::string& text) const;
	bool hasInfo(const std::string& text) const { return has(Log::Level::Info, text); }
	bool hasWarning(const std::string& text) const { return has(Log::Level::Warning, text); }
	bool hasError(const std::string& text) const { return has(Log::Level::Error, text); }
	// The texts of one level, in order.
	std::vector<std::string> texts(Log::Level level) const;
	size_t count(Log::Level level) const { return texts(level).size(); }
	void clear() { entries.clear(); }
};
