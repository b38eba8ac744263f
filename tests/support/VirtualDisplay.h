#pragma once
// VirtualDisplay: an X server (Xvfb) of the test's own, on a display number the server picks
// itself, so that the test's windows, their focus and their full screens stay apart from every
// other program's, also from tests running at the same time. Stopped as the object goes.

#include "support/ChildProcess.h"

#include <memory>
#include <string>

class VirtualDisplay {
public:
	// ":<number>", or empty when the server could not be started.
	std::string name;

	// A screen of width x height pixels, 24 bits deep; the server's messages go to logPath.
	VirtualDisplay(int width, int height, const std::string& logPath);
	~VirtualDisplay();

	VirtualDisplay(const VirtualDisplay&) = delete;
	VirtualDisplay& operator=(const VirtualDisplay&) = delete;

	// Whether Xvfb can be run here.
	static bool available();

private:
	std::unique_ptr<ChildProcess> server;
};
