#include "core/FileUtils.h"

#include "core/Log.h"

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
	std::ifstream file;
	openForReading(file, path);
	if (!file.is_open()) {
		Log::error("File \"" + path + "\" could not be opened for reading.");
		return std::string();
	}
	Log::info("File \"" + path + "\" opened for reading.");
	std::stringstream buffer;
	buffer << file.rdbuf();
	file.close();
	Log::info("File \"" + path + "\" read.");
	return buffer.str();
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
