/*
 * Defines the engine-wide globals with their start values, before start-up fills in the window and
 * the FreeType handle.
 */
#include "core/EngineState.h"

#include <GLFW/glfw3.h>

namespace vesk {

GLFWwindow* window = nullptr;
Step step;
double deltaTimeCorrection = 1.0;
int cursorMode = GLFW_CURSOR_DISABLED;
bool inputActive = true;
FT_LibraryRec_* freetypeLibrary = nullptr;

} // namespace vesk
