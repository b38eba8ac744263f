#include "core/FileUtils.h"

#include "core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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
	static std::atomic<unsigned> counter{0};
	const std::string part =
	    path + "." + std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(counter++) + ".part";

	PartFile file;
	file.descriptor = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
	if (file.descriptor < 0) {
		reason = creationProblem(path, errno);
		return FileWrite::NotCreated;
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
