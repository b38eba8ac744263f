/*
 * Sends each message to the current sink, or to standard error when no sink is set, and ends the
 * program after a warning or error whose switch is on.
 */
#include "core/Log.h"

#include <cstdio>
#include <cstdlib>

bool Log::throwOnError = false;
bool Log::throwOnWarning = false;

namespace {
// Function-local so that a message logged during another file's static initialisation works.
Log::Sink& currentSink() {
	static Log::Sink sink;
	return sink;
}
} // namespace

void Log::setSink(Sink sink) { currentSink() = std::move(sink); }

void Log::writeToStandardError(Level level, const std::string& text) {
	const char* prefix = level == Level::Info ? "[info] " : level == Level::Warning ? "[warning] " : "[error] ";
	// The text is written as data, never used as a format.
	std::fputs(prefix, stderr);
	std::fputs(text.c_str(), stderr);
	std::fputc('\n', stderr);
	// Flushed after each message so that text already written is out before endProgram aborts.
	std::fflush(stderr);
}

void Log::write(Level level, const std::string& text) {
	const Sink& sink = currentSink();
	if (sink) {
		sink(level, text);
	} else {
		writeToStandardError(level, text);
	}
}

void Log::endProgram(const std::string& text) {
	// Written straight to standard error, bypassing any sink.
	std::fputs("Ending the program: ", stderr);
	std::fputs(text.c_str(), stderr);
	std::fputc('\n', stderr);
	std::fflush(stderr);
	std::abort();
}

void Log::info(const std::string& text) { write(Level::Info, text); }

void Log::warn(const std::string& text) {
	// Written before ending so that the sink still receives the message.
	write(Level::Warning, text);
	if (throwOnWarning) {
		endProgram(text);
	}
}

void Log::error(const std::string& text) {
	write(Level::Error, text);
	if (throwOnError) {
		endProgram(text);
	}
}
