#pragma once
// File utilities: reading a whole text file, testing for a file, creating an empty one and
// writing a file whole or not at all. Paths are relative to the working directory. Failures are
// reported through Log, except those of writeFileWhole, which tells its caller.

#include <cstddef>
#include <functional>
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

// How writeFileWhole ended.
enum class FileWrite {
	Written,
	// Nothing could be made in the folder (it is missing, not a folder, or not writable).
	NotCreated,
	// The file was begun but not finished (a full disk, a size limit, an error of the device).
	NotWritten,
};
// Hands bytes to the file being written; it may be called any number of times.
using WriteBytes = std::function<void(const void* bytes, std::size_t size)>;
// Writes the file whole or not at all: produce hands the content to a new file beside path, every
// write and the closing are checked, and only a complete file is renamed over path, so a reader
// never sees half of it and a program killed during the write leaves no half file under the name.
// When produce returns false, or anything fails, the new file is removed, whatever was at path
// stays as it was, and reason tells why (the system's reason, or what is wrong with the folder).
// The file gets the mode of any file the program makes (0666 less the umask). The new file is
// named "<path>.<process id>-<number>.part"; a name taken already (by a file another process left)
// is passed over for the next number.
FileWrite writeFileWhole(const std::string& path, const std::function<bool(const WriteBytes&)>& produce,
                         std::string& reason);
// Removes the part files that writeFileWhole left in the folder when its process was killed
// during a write, those whose process no longer runs, and logs each; a running process's are left
// alone. Meant for start-up, before this process writes anything: a part under this process's own
// id was then left by an earlier one that had the same id. The number removed.
int removeLeftoverParts(const std::string& folder);
