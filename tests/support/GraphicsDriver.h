#pragma once
// Keeps Mesa's driver loaded for the whole test program. glfwTerminate unloads it, and a leak
// check at exit then sees the driver's own allocations as coming from an unknown module, which
// no suppression can name. Call before any window is made.

void keepGraphicsDriverLoaded();
