#pragma once
// PartFiles: the names that writeFileWhole gives the files it writes before their rename
// ("<path>.<process id>-<number>.part"), for tests that take those names before it does, as a
// copy killed during its write leaves them for a later process of the same id.

#include "core/FileUtils.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace partfiles {

// The part file name of path for a process and number.
inline std::string partName(const std::string& path, long process, unsigned number) {
	return path + "." + std::to_string(process) + "-" + std::to_string(number) + ".part";
}

// The id of a process that has ended and been waited for, so that nothing runs under it: the
// writer of a part file left behind.
inline long endedProcess() {
	const pid_t child = fork();
	if (child == 0) {
		_exit(0);
	}
	waitpid(child, nullptr, 0);
	return child;
}

// The number the next part file of this process gets: a scratch write in the folder finds the
// name of its own part while it writes.
inline unsigned nextPartNumber(const std::string& folder) {
	namespace fs = std::filesystem;
	const std::string probe = folder + "/part-probe";
	const std::string prefix = probe + "." + std::to_string(getpid()) + "-";
	unsigned used = 0;
	std::string reason;
	writeFileWhole(
	    probe,
	    [&](const WriteBytes&) {
		    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
			    const std::string name = entry.path().string();
			    if (name.rfind(prefix, 0) == 0) {
				    used = static_cast<unsigned>(std::stoul(name.substr(prefix.size())));
			    }
		    }
		    return true;
	    },
	    reason);
	fs::remove(probe);
	return used + 1;
}

// Takes the next count part names of path for this process, each a file holding text; their names.
inline std::vector<std::string> takeNextPartNames(const std::string& path, int count, const std::string& text) {
	const std::string folder = std::filesystem::path(path).parent_path().string();
	const unsigned next = nextPartNumber(folder.empty() ? "." : folder);
	std::vector<std::string> names;
	for (int k = 0; k < count; k++) {
		names.push_back(partName(path, getpid(), next + static_cast<unsigned>(k)));
		std::ofstream(names.back()) << text;
	}
	return names;
}

} // namespace partfiles
