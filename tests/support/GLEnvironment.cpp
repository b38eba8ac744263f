/*
 * Opens the single hidden GLFW window and context before any test runs, initialises GLEW in it and
 * publishes it as vesk::window. After the last test it clears vesk::window and closes everything
 * again. expectNoGLError drains the GL error queue, failing once per pending code.
 */
#include "support/GLEnvironment.h"

#include "app/Vesk.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

namespace {
GLFWwindow* sharedWindow = nullptr;
}

void GLEnvironment::SetUp() {
	glfwSetErrorCallback([](int code, const char* text) { std::fprintf(stderr, "GLFW error %d: %s\n", code, text); });
	ASSERT_TRUE(glfwInit()) << "GLFW could not start: is there an X display (run under xvfb-run)?";
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
	sharedWindow = glfwCreateWindow(width, height, "vesk tests", nullptr, nullptr);
	ASSERT_NE(sharedWindow, nullptr) << "no window with an OpenGL context";
	glfwMakeContextCurrent(sharedWindow);
	// Makes GLEW load entry points by name even when the driver does not list them as extensions.
	glewExperimental = GL_TRUE;
	ASSERT_EQ(glewInit(), GLEW_OK);
	// GLEW's experimental mode can leave an error behind; start the tests with a clean state.
	while (glGetError() != GL_NO_ERROR) {
	}
	vesk::window = sharedWindow;
}

void GLEnvironment::TearDown() {
	// Cleared before the window is destroyed, so the engine global never points at a destroyed
	// window.
	vesk::window = nullptr;
	if (sharedWindow != nullptr) {
		glfwDestroyWindow(sharedWindow);
		sharedWindow = nullptr;
	}
	glfwTerminate();
}

GLFWwindow* GLEnvironment::window() { return sharedWindow; }

void expectNoGLError(const char* where) {
	// glGetError returns one code per call; looping until GL_NO_ERROR empties the queue, so the
	// next check starts clean.
	for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
		ADD_FAILURE() << "GL error 0x" << std::hex << error << " " << where;
	}
}
