#pragma once
// GLEnvironment: the GoogleTest environment of the test programs that need OpenGL. It opens one
// hidden GLFW window with GLFW's default (compatibility-profile) context, initialises GLEW once,
// and shares them with every test of the program. The window is also vesk::window, so engine
// code that reads the window size sees it.

#include <gtest/gtest.h>

struct GLFWwindow;

class GLEnvironment : public testing::Environment {
public:
	static constexpr int width = 256;
	static constexpr int height = 256;

	void SetUp() override;
	void TearDown() override;

	static GLFWwindow* window();
};

// Fails the current test with the GL error codes raised since the last check.
void expectNoGLError(const char* where = "");
