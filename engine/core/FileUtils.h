#pragma once
// File utilities: reading a whole text file, testing for a file and creating an empty one.
// Paths are relative to the working directory. Failures are reported through Log.

#include <string>

// The whole file as text; an error and an empty text when it cannot be opened.
std::string readFile(const std::string& path);
// The same, telling an empty file from one that cannot be opened: false after the error, with the
// system's reason (or "it is not a regular file") in reason and text empty.
bool readFile(const std::string& path, std::string& text, std::string& reason);
// True when the file can be opened for reading.
bool fileExists(const std::string& path);
// True when the file exists or could be created empty; folders are not created.
bool createFileIfMissing(const std::string& path);
// True when something that is not a regular file is at the path (a folder, a named pipe, a
// socket, a device): opening a named pipe waits for a writer for ever, and none of them holds a
// file's content, so readers refuse them before opening.
bool isSpecialFile(const std::string& path);
