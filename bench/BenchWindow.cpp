/*
 * Starts GLFW, reads the primary monitor's mode, and opens a window whose context it makes current
 * before starting GLEW. Each step reports its failure on standard error and returns false or null.
 */
#include "BenchWindow.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

bool startGlfw() {
	if (!glfwInit()) {
		std::fprintf(stderr, "GLFW could not start: is there an X display (run under xvfb-run)?\n");
		return false;
	}
	return true;
}

bool primaryMonitorSize(int& width, int& height) {
	if (!startGlfw()) {
		return false;
	}
	GLFWmonitor* monitor = glfwGetPrimaryMonitor();
	const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
	if (mode == nullptr) {
		std::fprintf(stderr, "no monitor\n");
		return false;
	}
	width = mode->width;
	height = mode->height;
	return true;
}

GLFWwindow* openBenchWindow(int width, int height, const char* title) {
	if (!startGlfw()) {
		return nullptr;
	}
	GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr);
	if (window == nullptr) {
		std::fprintf(stderr, "no window with an OpenGL context\n");
		return nullptr;
	}
	glfwMakeContextCurrent(window);
	// glewExperimental makes GLEW load every entry point the driver reports, which core-profile
	// contexts need.
	glewExperimental = GL_TRUE;
	if (glewInit() != GLEW_OK) {
		std::fprintf(stderr, "GLEW could not start\n");
		// On failure the window is destroyed but GLFW stays initialised.
		glfwDestroyWindow(window);
		return nullptr;
	}
	// GLEW's start may leave an error of its own behind.
	while (glGetError() != GL_NO_ERROR) {
	}
	return window;
}
