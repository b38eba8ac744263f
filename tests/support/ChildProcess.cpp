#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::string& folder,
                           const std::vector<std::string>& environment, const std::string& output, int descriptor3) {
	pid = fork();
	if (pid != 0) {
		return;
	}
	if (!folder.empty() && chdir(folder.c_str()) != 0) {
		_exit(127);
	}
	for (const std::string& assignment : environment) {
		const size_t equals = assignment.find('=');
		setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
	}
	const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	dup2(out, 1);
	dup2(out, 2);
	if (descriptor3 >= 0) {
		dup2(descriptor3, 3);
	}
	std::vector<char*> arguments;
	for (const std::string& argument : command) {
		arguments.push_back(const_cast<char*>(argument.c_str()));
	}
	arguments.push_back(nullptr);
	execvp(arguments[0], arguments.data());
	_exit(127);
}

ChildProcess::~ChildProcess() {
	if (pid > 0 && !exited) {
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
	}
}

bool ChildProcess::running() {
	if (pid > 0 && !exited && waitpid(pid, &status, WNOHANG) == pid) {
		exited = true;
	}
	return pid > 0 && !exited;
}

bool ChildProcess::waitExit(double seconds) {
	const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
	while (running() && std::chrono::steady_clock::now() < end) {
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	return exited;
}
