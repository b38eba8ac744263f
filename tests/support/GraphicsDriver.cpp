#include "support/GraphicsDriver.h"

#include <dlfcn.h>

void keepGraphicsDriverLoaded() {
	// Mesa's software driver on Debian; when it is elsewhere or absent, nothing is pinned.
	static const char* const drivers[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
	for (const char* path : drivers) {
		dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
	}
}
