#include "XWindow.h"

#include <X11/Xlib.h>

namespace xwindow {

namespace {
// A window asked about may be gone already (its program ended): the request then fails, which
// Xlib's own handler would answer by ending the test program. Tests may ask from several threads.
Display* openDisplay(const std::string& display) {
	static const bool prepared = [] {
		XInitThreads();
		XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
		return true;
	}();
	(void)prepared;
	return XOpenDisplay(display.c_str());
}
} // namespace

std::pair<int, int> size(const std::string& display, const std::string& id) {
	std::pair<int, int> result{0, 0};
	if (Display* x = openDisplay(display)) {
		XWindowAttributes attributes;
		if (XGetWindowAttributes(x, std::stoul(id), &attributes) && attributes.map_state == IsViewable) {
			result = {attributes.width, attributes.height};
		}
		XCloseDisplay(x);
	}
	return result;
}

bool requestClose(const std::string& display, const std::string& id) {
	Display* x = openDisplay(display);
	if (x == nullptr) {
		return false;
	}
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = std::stoul(id);
	event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
	event.xclient.data.l[1] = CurrentTime;
	XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
	XFlush(x);
	XCloseDisplay(x);
	return true;
}

} // namespace xwindow
