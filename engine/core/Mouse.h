#pragma once
// Mouse: the process-wide mouse state that GLFW's callbacks feed during the event poll: buttons
// held, pressed and released in this tick (GLFW button numbers, 0 is the left button), the wheel
// offset of this tick, and a position in window pixels counted up from the bottom edge that
// follows the cursor's movements but never leaves the window (vesk::window). Depends on GLFW and
// the engine globals.

#include <map>

class Mouse {
public:
	// Cursor movements are followed; the focus handling clears and sets it.
	bool active = true;
	// Sets of button numbers (key and value equal).
	std::map<int, int> pressed;
	std::map<int, int> justPressed;
	std::map<int, int> justReleased;
	// The raw cursor position of the previous movement event.
	double lastRawX = 0;
	double lastRawY = 0;
	// Vertical wheel offset of this tick.
	double scrollDelta = 0;
	// Always within [0, width] x [0, height] of the window.
	double x = 0;
	double y = 0;

	// The one instance, made on first use and kept to the end of the process.
	static Mouse& getInstance();

	void mouseDownListener(int button);
	// A button pressed and released within one poll ends up released only.
	void mouseUpListener(int button);
	// Takes the raw cursor position with y already counted from the bottom, and moves the
	// position by the difference to the previous one, kept inside the window.
	void mousePositionListener(double rawX, double rawY);

	bool leftDown() const;
	bool leftJustPressed() const;
	bool leftJustReleased() const;

private:
	Mouse() = default;
};
