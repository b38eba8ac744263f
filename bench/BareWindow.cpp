// vesk_bare_window: the least a GLFW + GLEW program does before it shows a picture: it opens a
// window of the size the game opens (nine tenths of the primary monitor), clears it once and
// presents it. Right after the swap it prints "first-frame <ns>", the monotonic clock in
// nanoseconds, for vesk_startup_bench to measure its start-up from outside; then it ends.
// Needs an X display.

#include "BenchTiming.h"
#include "BenchWindow.h"
#include "support/GraphicsDriver.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cinttypes>
#include <cstdio>

int main() {
#ifdef __SANITIZE_ADDRESS__
	// The leak check at exit must see Mesa's allocations as the driver's (see support/GraphicsDriver).
	keepGraphicsDriverLoaded();
#endif
	int monitorWidth = 0, monitorHeight = 0;
	if (!primaryMonitorSize(monitorWidth, monitorHeight)) {
		return 1;
	}
	GLFWwindow* window =
	    openBenchWindow(static_cast<int>(monitorWidth * 0.9), static_cast<int>(monitorHeight * 0.9), "bare window");
	if (window == nullptr) {
		return 1;
	}
	glClearColor(0.2f, 0.3f, 0.4f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glfwSwapBuffers(window);
	std::printf("first-frame %" PRId64 "\n", benchtiming::monotonicNanoseconds());
	std::fflush(stdout);
	glfwDestroyWindow(window);
	glfwTerminate();
	return 0;
}
