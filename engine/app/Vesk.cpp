#include "app/Vesk.h"

#include <GLFW/glfw3.h>

namespace vesk {

GLFWwindow* window = nullptr;
Step step;
double deltaTimeCorrection = 1.0;
int cursorMode = GLFW_CURSOR_NORMAL;
bool inputActive = true;
FT_LibraryRec_* freetypeLibrary = nullptr;

} // namespace vesk
