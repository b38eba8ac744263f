#pragma once
// The engine-wide state that every layer reads: the one window, the per-tick Step record and its
// correction factor, the cursor mode, whether input is active, and the FreeType library handle.
// Start-up and the loop (app) fill it; input, cameras, framebuffers, shaders and fonts read it.
// Depends on core/Step; the GLFW and FreeType types are only named here.

#include "core/Step.h"

struct GLFWwindow;
struct FT_LibraryRec_;

namespace vesk {

// The one GLFW window; its size is read by input, drawing and the scenes.
extern GLFWwindow* window;
// Filled at the start of every tick.
extern Step step;
// A copy of the step's correction factor, read by perspective cameras.
extern double deltaTimeCorrection;
// The GLFW cursor mode applied to the window at creation and whenever input becomes active again.
extern int cursorMode;
// False from a focus loss until a click inside the window; the scene is not updated meanwhile.
extern bool inputActive;
// Opened by start-up, closed by shut-down; fonts open their faces through it.
extern FT_LibraryRec_* freetypeLibrary;

} // namespace vesk
