#include "core/FileUtils.h"

#include "core/Log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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
