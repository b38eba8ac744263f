#include "core/FileUtils.h"

#include "core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <unistd.h>

namespace {
// Opens the file for reading in text mode. A folder opens as a stream on Linux but reads nothing,
// and a named pipe would wait for a writer: only regular files are opened.
void openForReading(std::ifstream& file, const std::string& path) {
	if (!isSpecialFile(path)) {
		file.open(path);
	}
}
} // namespace

bool isSpecialFile(const std::string& path) {
	std::error_code ignored;
	const std::filesystem::file_type type = std::filesystem::status(path, ignored).type();
	return type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found &&
	       type != std::filesystem::file_type::none;
}

std::string readFile(const std::string& path) {
	std::string text;
	std::string reason;
	readFile(path, text, reason);
	return text;
}

bool readFile(const std::string& path, std::string& text, std::string& reason) {
	text.clear();
	reason.clear();
	std::ifstream file;
	errno = 0;
	openForReading(file, path);
	if (!file.is_open()) {
		// The open sets errno; a special file is refused before any open.
		const int openError = errno;
		reason = isSpecialFile(path) ? "it is not a regular file"
		         : openError != 0    ? std::strerror(openError)
		                             : "it cannot be opened";
		Log::error("File \"" + path + "\" could not be opened for reading.");
		return false;
	}
	Log::info("File \"" + path + "\" opened for reading.");
	std::stringstream buffer;
	buffer << file.rdbuf();
	file.close();
	Log::info("File \"" + path + "\" read.");
	text = buffer.str();
	return true;
}

bool fileExists(const std::string& path) {
	// A folder in the file's place is no file: reporting it as one would let createFileIfMissing
	// claim success for a file that is not there.
	std::ifstream file;
	openForReading(file, path);
	bool exists = file.is_open() && file.good();
	file.close();
	return exists;
}

bool createFileIfMissing(const std::string& path) {
	if (fileExists(path)) {
		return true;
	}
	std::ofstream file(path, std::ios::app);
	if (!file.is_open()) {
		Log::error("File \"" + path + "\" could not be created.");
		return false;
	}
	file.close();
	return true;
}

namespace {

// Why nothing could be made beside path, after open failed with openError.
std::string creationProblem(const std::string& path, int openError) {
	namespace fs = std::filesystem;
	const fs::path folder = fs::path(path).parent_path();
	std::error_code ignored;
	if (!folder.empty() && !fs::exists(folder, ignored)) {
		return "the folder \"" + folder.string() + "\" does not exist";
	}
	if (!folder.empty() && !fs::is_directory(folder, ignored)) {
		return "\"" + folder.string() + "\" is not a folder";
	}
	return std::strerror(openError);
}

// How many taken part names a write passes over before it gives up: only a folder filled with
// part files by hand holds so many under one process id.
constexpr int maxPartTries = 10000;

// The process id in the name of a part file ("<name>.<id>-<number>.part"), or -1 for another name.
long partFileProcess(const std::string& name) {
	const std::string suffix = ".part";
	if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
		return -1;
	}
	const std::string stem = name.substr(0, name.size() - suffix.size());
	const size_t dot = stem.rfind('.');
	const size_t dash = stem.rfind('-');
	if (dot == std::string::npos || dash == std::string::npos || dash < dot + 2 || dash + 1 == stem.size()) {
		return -1;
	}
	const std::string id = stem.substr(dot + 1, dash - dot - 1);
	const std::string number = stem.substr(dash + 1);
	const auto digits = [](const std::string& text) {
		return text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
	};
	if (!digits(id) || number.find_first_not_of("0123456789") != std::string::npos) {
		return -1;
	}
	return std::stol(id);
}

// Whether a process of that id runs (one of another user's, which may not be signalled, counts).
bool processRuns(long id) {
	return id > 0 && (::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

// The file being written, through a buffer (the image writer hands over a few bytes at a time):
// the first failure is kept, and later writes are not tried.
struct PartFile {
	int descriptor = -1;
	int error = 0;
	std::string buffer;
	static constexpr std::size_t bufferSize = 1 << 16;

	void write(const void* bytes, std::size_t size) {
		if (buffer.size() + size > bufferSize) {
			flush();
		}
		if (size >= bufferSize) {
			writeOut(static_cast<const char*>(bytes), size);
		} else {
			buffer.append(static_cast<const char*>(bytes), size);
		}
	}

	void flush() {
		writeOut(buffer.data(), buffer.size());
		buffer.clear();
	}

	void writeOut(const char* at, std::size_t size) {
		while (error == 0 && size > 0) {
			const ssize_t written = ::write(descriptor, at, size);
			if (written < 0 && errno == EINTR) {
				continue;
			}
			if (written <= 0) {
				// A write that takes nothing without an error would repeat for ever.
				error = written < 0 ? errno : EIO;
				break;
			}
			at += written;
			size -= static_cast<std::size_t>(written);
		}
	}
};

} // namespace

FileWrite writeFileWhole(const std::string& path, const std::function<bool(const WriteBytes&)>& produce,
                         std::string& reason) {
	// A name of its own for every writer, so two processes (or threads) writing the same file at
	// once never share a half-written one; the last rename wins, and either result is whole.
	// A name can be taken already: a process killed during its write leaves its part, and a later
	// process may get the same id (in a container the game often runs under the same small id).
	// Such a file is another's; the next number is tried, never the file removed.
	static std::atomic<unsigned> counter{0};
	const std::string prefix = path + "." + std::to_string(static_cast<long>(getpid())) + "-";
	std::string part;
	PartFile file;
	for (int tries = 0; file.descriptor < 0; tries++) {
		part = prefix + std::to_string(counter++) + ".part";
		file.descriptor = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (file.descriptor < 0 && (errno != EEXIST || tries == maxPartTries)) {
			reason = creationProblem(path, errno);
			return FileWrite::NotCreated;
		}
	}
	file.buffer.reserve(PartFile::bufferSize);
	const bool produced = produce([&file](const void* bytes, std::size_t size) { file.write(bytes, size); });
	file.flush();
	// On the disk before the rename: otherwise a crash of the machine soon after could leave the
	// new name pointing to an empty file.
	if (file.error == 0 && ::fsync(file.descriptor) != 0) {
		file.error = errno;
	}
	if (::close(file.descriptor) != 0 && file.error == 0) {
		file.error = errno;
	}
	if (file.error == 0 && produced && std::rename(part.c_str(), path.c_str()) != 0) {
		file.error = errno;
	}
	if (file.error != 0 || !produced) {
		reason = file.error != 0 ? std::strerror(file.error) : "its content could not be made";
		std::remove(part.c_str());
		return FileWrite::NotWritten;
	}
	return FileWrite::Written;
}

int removeLeftoverParts(const std::string& folder) {
	namespace fs = std::filesystem;
	std::error_code error;
	fs::directory_iterator entries(folder, error);
	if (error) {
		return 0;
	}
	const long self = static_cast<long>(getpid());
	int removed = 0;
	for (const fs::directory_entry& entry : entries) {
		const std::string name = entry.path().filename().string();
		const long writer = partFileProcess(name);
		// Only a regular file: a folder or a link of that name is no part of ours.
		if (writer < 0 || !entry.is_regular_file(error) || entry.is_symlink(error) ||
		    (writer != self && processRuns(writer))) {
			continue;
		}
		if (fs::remove(entry.path(), error)) {
			removed++;
			Log::info("File \"" + entry.path().string() + "\", left by a write that did not finish, removed.");
		}
	}
	return removed;
}
