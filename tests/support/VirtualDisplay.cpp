#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

VirtualDisplay::VirtualDisplay(int width, int height, const std::string& logPath) {
	int pipeFds[2];
	if (pipe2(pipeFds, O_CLOEXEC) != 0) {
		return;
	}
	const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
	// With -displayfd the server takes the first free number and writes it to descriptor 3. No
	// autorepeat (-r): a test may hold a key until the program has answered it, and a repeat
	// would reach a window made meanwhile as a fresh press.
	server = std::make_unique<ChildProcess>(
	    std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset", "-r"},
	    std::string(), std::vector<std::string>{}, logPath, pipeFds[1]);
	close(pipeFds[1]);
	std::string number;
	char c;
	while (read(pipeFds[0], &c, 1) == 1 && c != '\n') {
		number += c;
	}
	close(pipeFds[0]);
	if (!number.empty()) {
		name = ":" + number;
	}
}

VirtualDisplay::~VirtualDisplay() {
	if (server && server->running()) {
		kill(server->pid, SIGTERM);
		server->waitExit(5);
	}
}

bool VirtualDisplay::available() {
	return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}
