#pragma once
// Helpers shared by the fuzz harnesses: the engine's log made silent (its messages are expected by
// the thousand and would only slow the run), a check that ends the run as a crash when an
// outcome the reader promises does not hold, and a file holding the input for readers that take
// a path.

#include "core/Log.h"

#include <stdlib.h>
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

// A folder of this process's own in the temporary folder (the harnesses run side by side), made at
// the first call and removed, with the input file, when the process ends normally.
inline const std::string& scratchFolder() {
	static const struct Scratch {
		std::string path;
		~Scratch() {
			std::remove((path + "/input").c_str());
			rmdir(path.c_str());
		}
	} scratch{[] {
		const char* folder = std::getenv("TMPDIR");
		std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/vesk-fuzz-XXXXXX";
		require(mkdtemp(&pattern[0]) != nullptr, "a writable temporary folder");
		return pattern;
	}()};
	return scratch.path;
}

// Writes the input to the file "input" of the scratch folder and gives its path. Every run
// rewrites it.
inline const std::string& inputFile(const uint8_t* data, size_t size) {
	static const std::string path = scratchFolder() + "/input";
	std::FILE* file = std::fopen(path.c_str(), "wb");
	require(file != nullptr, "the input file opened");
	require(size == 0 || std::fwrite(data, 1, size, file) == size, "the whole input written");
	require(std::fclose(file) == 0, "the input file closed");
	return path;
}

} // namespace fuzzing
