#include "core/FileUtils.h"

#include "core/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::string readFile(const std::string& path) {
	std::error_code ignored;
	// A folder opens as a stream on Linux but reads nothing: it is not a readable file.
	std::ifstream file;
	if (!std::filesystem::is_directory(path, ignored)) {
		file.open(path);
	}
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
	std::ifstream file(path);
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
