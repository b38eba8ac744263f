#pragma once
// Helpers shared by the fuzz harnesses: the engine's log made silent (its messages are expected by
// the thousand and would only slow the run), and a check that ends the run as a crash when an
// outcome the reader promises does not hold.

#include "core/Log.h"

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

} // namespace fuzzing
