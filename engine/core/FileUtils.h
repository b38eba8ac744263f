#pragma once
// File utilities: reading a whole text file, testing for a file and creating an empty one.
// Paths are relative to the working directory. Failures are reported through Log.

#include <string>

// The whole file as text; an error and an empty text when it cannot be opened.
std::string readFile(const std::string& path);
// True when the file can be opened for reading.
bool fileExists(const std::string& path);
// True when the file exists or could be created empty; folders are not created.
bool createFileIfMissing(const std::string& path);
