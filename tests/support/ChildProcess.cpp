#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace {

std::string nameOf(const std::string& assignment) {
	return assignment.substr(0, assignment.find('='));
}

std::string fileText(const std::string& path) {
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::string& folder,
                           const std::vector<std::string>& environment, const std::string& output, int descriptor3) {
	// Everything the child needs is made here, before it exists. A test that runs programs from
	// several threads forks while other threads hold locks: between fork and exec the child may
	// only make system calls, which posix_spawn keeps to.
	std::vector<std::string> assignments;
	for (char** entry = environ; *entry != nullptr; entry++) {
		const std::string name = nameOf(*entry);
		bool replaced = false;
		for (const std::string& assignment : environment) {
			replaced = replaced || nameOf(assignment) == name;
		}
		if (!replaced) {
			assignments.emplace_back(*entry);
		}
	}
	assignments.insert(assignments.end(), environment.begin(), environment.end());
	std::vector<char*> variables;
	for (std::string& assignment : assignments) {
		variables.push_back(assignment.data());
	}
	variables.push_back(nullptr);
	std::vector<char*> arguments;
	for (const std::string& argument : command) {
		arguments.push_back(const_cast<char*>(argument.c_str()));
	}
	arguments.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (!folder.empty()) {
		posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
	}
	posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	posix_spawn_file_actions_adddup2(&actions, 1, 2);
	if (descriptor3 >= 0) {
		posix_spawn_file_actions_adddup2(&actions, descriptor3, 3);
	}
	pid_t child = -1;
	const int failed = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), variables.data());
	posix_spawn_file_actions_destroy(&actions);
	if (failed != 0) {
		// As a shell reports a command it could not run (no such program or folder): ended, 127.
		exited = true;
		status = 127 << 8;
		return;
	}
	pid = child;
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

std::string ChildProcess::state() {
	if (!running()) {
		return exited ? "ended with wait status " + std::to_string(status) : "never started";
	}
	const std::string proc = "/proc/" + std::to_string(pid);
	std::string text = "process " + std::to_string(pid);
	char exe[4096];
	const ssize_t length = readlink((proc + "/exe").c_str(), exe, sizeof exe - 1);
	text += length > 0 ? " (" + std::string(exe, static_cast<size_t>(length)) + ")" : "";
	// The third field of stat is the state (R running, S sleeping, D in the kernel, T stopped);
	// the second, the name, is in parentheses and may hold spaces.
	const std::string stat = fileText(proc + "/stat");
	const size_t after = stat.rfind(") ");
	text += after == std::string::npos ? "" : ", state " + stat.substr(after + 2, 1);
	const std::string wchan = fileText(proc + "/wchan");
	text += wchan.empty() || wchan == "0" ? "" : ", waiting in " + wchan;
	// Where each thread is, when gdb is there to say (it may attach: the test started the program).
	if (std::system("command -v gdb >/dev/null 2>&1") == 0) {
		const std::string command = "gdb -batch -nx -p " + std::to_string(pid) +
		                            " -ex 'thread apply all bt 30' 2>/dev/null | grep -E '^(Thread|#)'";
		if (FILE* pipe = popen(command.c_str(), "r")) {
			text += "; its threads:\n";
			char buffer[512];
			while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
				text += buffer;
			}
			pclose(pipe);
		}
	}
	return text;
}
