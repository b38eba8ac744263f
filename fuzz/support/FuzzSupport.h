#pragma once
// Helpers shared by the fuzz harnesses: the engine's log made silent (its messages are expected by
// the thousand and would only slow the run), a check that ends the run as a crash when an
// outcome the reader promises does not hold, and a file holding the input for readers that take
// a path.

#include "core/Log.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

inline void quietLog() {
	static const bool quiet = [] {
		Log::setSink([](Log::Level, const std::string&) {});
		return true;
	}();
	(void)quiet;
}

// libFuzzer keeps the input of a run that aborts.
inline void require(bool holds, const char* what) {
	if (!holds) {
		std::fprintf(stderr, "Broken promise: %s\n", what);
		std::abort();
	}
}

// Writes the input to a file of this process's own in the temporary folder (the harnesses run side
// by side) and gives its path. Every run rewrites the same file; it is removed when the process
// ends normally. suffix ends the file name, for readers that look at it.
inline const std::string& inputFile(const uint8_t* data, size_t size, const char* suffix) {
	static const struct Scratch {
		std::string path;
		~Scratch() { std::remove(path.c_str()); }
	} scratch{[suffix] {
		const char* folder = std::getenv("TMPDIR");
		return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/vesk-fuzz-" +
		       std::to_string(getpid()) + suffix;
	}()};
	std::FILE* file = std::fopen(scratch.path.c_str(), "wb");
	require(file != nullptr, "a writable temporary folder");
	require(size == 0 || std::fwrite(data, 1, size, file) == size, "the whole input written");
	require(std::fclose(file) == 0, "the input file closed");
	return scratch.path;
}

} // namespace fuzzing
