#include "XWindow.h"

#include <X11/Xlib.h>

namespace xwindow {

std::pair<int, int> size(const std::string& display, const std::string& id) {
	std::pair<int, int> result{0, 0};
	if (Display* x = XOpenDisplay(display.c_str())) {
		XWindowAttributes attributes;
		if (XGetWindowAttributes(x, std::stoul(id), &attributes)) {
			result = {attributes.width, attributes.height};
		}
		XCloseDisplay(x);
	}
	return result;
}

bool requestClose(const std::string& display, const std::string& id) {
	Display* x = XOpenDisplay(display.c_str());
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
