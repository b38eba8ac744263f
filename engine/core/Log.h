#pragma once
// Log: the engine's three message levels and the two switches that decide whether a warning or
// an error ends the program. Messages go through one replaceable sink (standard error by
// default), so tests can capture the exact texts. Depends on nothing.

#include <functional>
#include <string>

class Log {
public:
	enum class Level { Info, Warning, Error };
	using Sink = std::function<void(Level, const std::string&)>;

	// An error-level message ends the program (set by the entry point).
	static bool throwOnError;
	// A warning-level message ends the program (nothing in the game sets it).
	static bool throwOnWarning;

	static void info(const std::string& text);
	static void warn(const std::string& text);
	static void error(const std::string& text);

	// Replaces where messages are written; an empty sink restores standard error.
	static void setSink(Sink sink);
	// The standard-error sink: "[info] ", "[warning] " or "[error] " then the text.
	static void writeToStandardError(Level level, const std::string& text);

	// Ends the program at once and abnormally, as an uncaught exception would: no clean-up runs.
	[[noreturn]] static void endProgram(const std::string& text);

private:
	static void write(Level level, const std::string& text);
};
