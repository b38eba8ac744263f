// vesk_plain_diorama: PlainDiorama as a program of its own, for the start-up and memory figures:
// a square window of the side the game's window settles at, the content loaded, then one frame
// per tick (events polled, the orbit moved, the diorama drawn and presented). It prints
// "first-frame <ns>" (the monotonic clock) after its first frame is presented, and
// "peak-resident <kB>" (VmHWM) after the last.
// Usage: vesk_plain_diorama [--ticks N]   (default 1000)
// Runs in a folder holding the game's assets/; needs an X display.

#include "BenchTiming.h"
#include "BenchWindow.h"
#include "PlainDiorama.h"
#include "support/GraphicsDriver.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
#ifdef __SANITIZE_ADDRESS__
	// The leak check at exit must see Mesa's allocations as the driver's (see support/GraphicsDriver).
	keepGraphicsDriverLoaded();
#endif
	long ticks = 1000;
	if (argc == 3 && std::strcmp(argv[1], "--ticks") == 0) {
		ticks = std::strtol(argv[2], nullptr, 10);
	} else if (argc != 1) {
		std::fprintf(stderr, "usage: %s [--ticks N]\n", argv[0]);
		return 2;
	}
	int monitorWidth = 0, monitorHeight = 0;
	if (!primaryMonitorSize(monitorWidth, monitorHeight)) {
		return 1;
	}
	const int side = static_cast<int>(std::min(monitorWidth, monitorHeight) * 0.9);
	GLFWwindow* window = openBenchWindow(side, side, "plain diorama");
	if (window == nullptr) {
		return 1;
	}
	int status = 0;
	{
		PlainDiorama diorama("assets");
		if (!diorama.problem.empty()) {
			std::fprintf(stderr, "%s\n", diorama.problem.c_str());
			status = 1;
		}
		for (long tick = 1; tick <= ticks && status == 0 && !glfwWindowShouldClose(window); ++tick) {
			glfwPollEvents();
			int width = 0, height = 0;
			glfwGetFramebufferSize(window, &width, &height);
			diorama.animate(static_cast<int>(tick), static_cast<double>(tick) / 60);
			diorama.draw(width, height);
			glfwSwapBuffers(window);
			if (tick == 1) {
				std::printf("first-frame %" PRId64 "\n", benchtiming::monotonicNanoseconds());
				std::fflush(stdout);
			}
		}
		std::printf("peak-resident %ld\n", benchtiming::peakResidentKilobytes());
	}
	glfwDestroyWindow(window);
	glfwTerminate();
	return status;
}
