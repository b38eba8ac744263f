/*
 * Builds one report line from /proc files and the current OpenGL context, putting a question mark
 * where a part cannot be read.
 */
#include "BenchMachine.h"

#include <GL/glew.h>

#include <fstream>
#include <thread>

namespace {

// The rest of the first line of file that starts with key, after its colon.
std::string field(const char* path, const std::string& key) {
	std::ifstream file(path);
	std::string line;
	while (std::getline(file, line)) {
		// rfind at position 0 matches only a line that begins with key.
		if (line.rfind(key, 0) == 0) {
			const size_t colon = line.find(':');
			const size_t start = line.find_first_not_of(" \t", colon + 1);
			// Empty when only blanks follow the colon; "?" below when no line matches or the file
			// cannot be opened.
			return start == std::string::npos ? "" : line.substr(start);
		}
	}
	return "?";
}

} // namespace

std::string describeMachine() {
	std::string load;
	// Only the first field of loadavg, the one-minute load, is kept.
	std::getline(std::ifstream("/proc/loadavg"), load);
	const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
	const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
	return field("/proc/cpuinfo", "model name") + ", " + std::to_string(std::thread::hardware_concurrency()) +
	       " threads, " + field("/proc/meminfo", "MemTotal") + " memory, load " + load.substr(0, load.find(' ')) +
	       "; " + (renderer != nullptr ? renderer : "?") + ", OpenGL " + (version != nullptr ? version : "?");
}
