/*
 * Redirects Log output into entries for the object's life and answers which levels and texts were
 * logged.
 */
#include "support/LogCapture.h"

#include <algorithm>

LogCapture::LogCapture() {
	// The sink captures this; the destructor removes it before the object goes.
	Log::setSink([this](Log::Level level, const std::string& text) { entries.emplace_back(level, text); });
}

LogCapture::~LogCapture() { Log::setSink(nullptr); }

bool LogCapture::has(Log::Level level, const std::string& text) const {
	// Level and whole text must both match; a substring does not count.
	return std::find(entries.begin(), entries.end(), std::make_pair(level, text)) != entries.end();
}

std::vector<std::string> LogCapture::texts(Log::Level level) const {
	std::vector<std::string> out;
	for (const auto& entry : entries) {
		if (entry.first == level) {
			out.push_back(entry.second);
		}
	}
	return out;
}
