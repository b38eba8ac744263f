#pragma once
// The engine globals of the namespace vesk: the one window, the global Step record and the
// input switches. The start-up and shut-down functions join them here.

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
// The GLFW cursor mode applied to the window.
extern int cursorMode;
extern bool inputActive;
extern FT_LibraryRec_* freetypeLibrary;

} // namespace vesk
