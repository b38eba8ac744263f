#pragma once
// The engine globals of the namespace vesk and the free functions that bring the engine up and
// down around the game: start-up (data folders, configuration, GLFW, random seed, audio gains,
// monitor, window, GLEW, FreeType), the window with its GLFW callbacks that feed Keyboard and
// Mouse and watch the focus, the per-tick Step record, and shut-down.
// Depends on core (Step, Log, FileUtils, Random), app/Configuration, app/LibOVR, content/Scenario
// (its default assets go first at shut-down), GLFW, GLEW and FreeType.

#include "app/LibOVR.h"
#include "core/EngineState.h"

#include <string>

struct GLFWmonitor;
struct GLFWvidmode;

namespace vesk {

// The engine-wide state (window, step, cursor mode, input flag, FreeType) is in core/EngineState.h.
// The window title; start-up replaces it with the configured one before the window is made.
extern std::string title;
// The monitor chosen at start-up: the full-screen monitor and the one a window is centred on.
extern GLFWmonitor* monitor;
// The clock reading of the previous tick.
extern double previousTime;
// What start-up's build of the light and material uniform-name tables returned: true once they
// are filled.
extern bool uniformNameTablesReady;

// The head-mounted display, when the configuration asks for one and one is attached.
extern ovrSession* hmdSession;
extern ovrHmdDesc hmdDescription;
extern bool hmdPresent;

// Engine start-up: call before anything else of the engine. A configured window size that the
// monitor cannot show is reported and replaced by nine tenths of the monitor. Throws std::runtime_error carrying
// "monitor error" when there is no monitor and "some sort of window error?" when the window
// cannot be made; exits with status 1 when GLFW cannot start.
void initialize();
// Engine shut-down: call last, after the game and its resources are gone. Start-up may run again
// afterwards.
void destruct();

// The largest window the context of the last window made can draw into: the least of its
// viewport dimensions and its renderbuffer size (a larger drawable makes the driver write past its
// buffers at the swap). 0 before the first window.
extern int maxWindowWidth;
extern int maxWindowHeight;

// Makes a window from the configuration, the title and the chosen monitor, applies the cursor
// mode and installs the callbacks; its context is made current, and its size held to what that
// context can draw. The caller stores it in `window`.
GLFWwindow* initWindow();
// Holds the window to maxWindowWidth x maxWindowHeight: a larger one (resized by the user or by
// another program past what the window manager would allow, or with none) is reported and made
// smaller. width and height are the window's size and get the size it has afterwards; true when
// that can be drawn.
bool holdWindowSize(GLFWwindow* window, int& width, int& height);
// Starts LibOVR and looks for a display (start-up does this when "useLibOVR" is set).
void initOVR();

// Fills `step` at the start of a tick from GLFW's clock.
void updateStep();
// The same for a clock reading given in seconds.
void updateStep(double now);

// The index of the mode whose width + height is nearest to width + height; the first on a tie,
// -1 for an empty list.
int closestVideoMode(const GLFWvidmode* modes, int count, int width, int height);

// GLFW's process-wide error callback: the description goes to standard error unchanged.
void errorCallback(int code, const char* description);

// The window's callbacks. Key and button codes are GLFW's.
// Copies the modifier flags into Keyboard on every event; presses and releases reach its
// listeners, repeats do not.
void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void mouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
// Hands Mouse the position with y counted upwards from the bottom edge of the window.
void cursorPositionCallback(GLFWwindow* window, double x, double y);
// The wheel's vertical offset replaces Mouse's scrollDelta.
void scrollCallback(GLFWwindow* window, double xOffset, double yOffset);
// Holds a window resized past what the driver draws (holdWindowSize), at the size the window has
// when the event is handled, not the one it carries.
void windowSizeCallback(GLFWwindow* window, int width, int height);
// Focus lost: input goes inactive (cursor released, input callbacks removed, held keys and buttons
// forgotten). Focus gained: the next click inside the window makes it active again.
void windowFocusCallback(GLFWwindow* window, int focused);
// The mouse-button callback while input waits to become active: a click inside the window
// restores input and is not passed on to Mouse.
void refocusClickCallback(GLFWwindow* window, int button, int action, int mods);

} // namespace vesk
