#pragma once
// XWindow: two requests to an X server that xdotool does not make: a window's size as the server
// has it (0 x 0 for a window that is gone or not shown), and the request to close a window that a
// window manager's close button sends (WM_DELETE_WINDOW). Kept apart because Xlib's names clash
// with the engine's and GoogleTest's.
//
// An id is a window's number as xdotool prints it. One that names no window (empty: no window of
// the title at that moment, as while full screen replaces the window; or not a number) is no
// window: its size is 0 x 0 and there is nothing to close. It is never an error: the tests ask
// about windows that come and go.

#include <string>
#include <utility>

namespace xwindow {

// Width and height of the window with the given id on the display; (0, 0) when it cannot be read,
// is not shown yet or the id names no window. A program makes its window some time before it
// shows it, and input sent in between goes to no window of the program.
std::pair<int, int> size(const std::string& display, const std::string& id);
// Sends the request; false when the display cannot be opened or the id names no window.
bool requestClose(const std::string& display, const std::string& id);

} // namespace xwindow
