// vesk_bare_window: the least a GLFW + GLEW program does before it shows a picture: it opens a
// window of the size the game opens (nine tenths of the primary monitor), clears it once and
// presents it. Right after the swap it prints "first-frame <ns>", the monotonic clock in
// nanoseconds, for vesk_startup_bench to measure its start-up from outside; then it ends.
// Needs an X display.

#include "BenchTiming.h"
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
	if (!glfwInit()) {
		std::fprintf(stderr, "GLFW could not start: is there an X display?\n");
		return 1;
	}
	const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
	if (mode == nullptr) {
		std::fprintf(stderr, "no monitor\n");
		return 1;
	}
	GLFWwindow* window = glfwCreateWindow(static_cast<int>(mode->width * 0.9), static_cast<int>(mode->height * 0.9),
	                                      "bare window", nullptr, nullptr);
	if (window == nullptr) {
		std::fprintf(stderr, "no window with an OpenGL context\n");
		return 1;
	}
	glfwMakeContextCurrent(window);
	glewExperimental = GL_TRUE;
	if (glewInit() != GLEW_OK) {
		std::fprintf(stderr, "GLEW could not start\n");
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
