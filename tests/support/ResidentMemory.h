#pragma once
// ResidentMemory: the resident size of a running process as Linux reports it, for tests that
// watch memory across many ticks or toggles.

#include <cstdlib>
#include <fstream>
#include <string>

// Resident memory in KiB of the process ("self" or a pid), or -1 when it cannot be read.
inline long residentKiB(const std::string& process = "self") {
	std::ifstream status("/proc/" + process + "/status");
	for (std::string line; std::getline(status, line);) {
		if (line.rfind("VmRSS:", 0) == 0) {
			return std::atol(line.c_str() + 6);
		}
	}
	return -1;
}
