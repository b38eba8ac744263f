#pragma once
// BenchWindow: a window of the benchmarks' plain programs, with its OpenGL context made current
// and GLEW started (GLFW initialised first when it is not). The window hints in force apply.
// Depends on GLFW and GLEW.

struct GLFWwindow;

// Initialises GLFW; false, with the likely reason on the standard error stream, when it cannot.
bool startGlfw();

// The size of the primary monitor's current mode (GLFW initialised first); false, with the reason
// on the standard error stream, when GLFW cannot start or there is no monitor.
bool primaryMonitorSize(int& width, int& height);

// Null, with the reason on the standard error stream, when there is no window or no GLEW.
GLFWwindow* openBenchWindow(int width, int height, const char* title);
