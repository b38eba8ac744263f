#pragma once
// ChildProcess: a program the test starts and waits for: run in a folder of the test's choice,
// with assignments added to its environment, its standard output and error in a file, and
// optionally a descriptor of the test passed on as its descriptor 3. Killed when still running
// as the object goes. A program that cannot be started ends at once with the status 127.

#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
	pid_t pid = -1;
	// The wait status, once it has exited.
	int status = 0;
	bool exited = false;

	// An empty folder keeps the test's own; environment holds "NAME=value" assignments.
	ChildProcess(const std::vector<std::string>& command, const std::string& folder,
	             const std::vector<std::string>& environment, const std::string& output, int descriptor3 = -1);
	~ChildProcess();

	ChildProcess(const ChildProcess&) = delete;
	ChildProcess& operator=(const ChildProcess&) = delete;

	// True once it has exited, waiting at most the given time.
	bool waitExit(double seconds);
	bool running();
	// What it is doing, in words, for a test that found it still running when it should have
	// ended: the program it runs, its state, where it waits, and (with gdb) each thread's stack.
	std::string state();
};
