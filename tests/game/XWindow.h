#pragma once
// XWindow: two requests to an X server that xdotool does not make: a window's size as the server
// has it (0 x 0 for a window that is gone or not shown), and the request to close a window that a
// window manager's close button sends (WM_DELETE_WINDOW). Kept apart because Xlib's names clash
// with the engine's and GoogleTest's.

#include <string>
#include <utility>

namespace xwindow {

// Width and height of the window with the given id on the display; (0, 0) when it cannot be read
// or is not shown yet. A program makes its window some time before it shows it, and input sent in
// between goes to no window of the program.
std::pair<int, int> size(const std::string& display, const std::string& id);
// False when the display cannot be opened.
bool requestClose(const std::string& display, const std::string& id);

} // namespace xwindow
