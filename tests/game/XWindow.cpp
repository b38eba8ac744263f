#include "XWindow.h"

#include <X11/Xlib.h>

#include <charconv>

namespace xwindow {

namespace {
// The window an id names, or None (0) for one that names none: empty, not a whole decimal number,
// or out of range.
Window windowOf(const std::string& id) {
	unsigned long number = 0;
	const char* end = id.data() + id.size();
	const auto [stop, error] = std::from_chars(id.data(), end, number);
	return error == std::errc() && stop == end ? static_cast<Window>(number) : None;
}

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
	const Window window = windowOf(id);
	if (window == None) {
		return result;
	}
	if (Display* x = openDisplay(display)) {
		XWindowAttributes attributes;
		if (XGetWindowAttributes(x, window, &attributes) && attributes.map_state == IsViewable) {
			result = {attributes.width, attributes.height};
		}
		XCloseDisplay(x);
	}
	return result;
}

bool requestClose(const std::string& display, const std::string& id) {
	const Window window = windowOf(id);
	if (window == None) {
		return false;
	}
	Display* x = openDisplay(display);
	if (x == nullptr) {
		return false;
	}
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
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
