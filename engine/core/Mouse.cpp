#include "core/Mouse.h"

#include "core/EngineState.h"

#include <GLFW/glfw3.h>

#include <algorithm>

Mouse& Mouse::getInstance() {
	// Never deleted: callbacks may still reach it while the process ends.
	static Mouse* instance = new Mouse();
	return *instance;
}

void Mouse::mouseDownListener(int button) {
	justPressed[button] = button;
	pressed[button] = button;
}

void Mouse::mouseUpListener(int button) {
	justReleased[button] = button;
	pressed.erase(button);
	justPressed.erase(button);
}

void Mouse::mousePositionListener(double rawX, double rawY) {
	if (!active) {
		return;
	}
	int width = 0;
	int height = 0;
	// Without a window there is no area to stay in: the position is held at the origin.
	if (vesk::window != nullptr) {
		glfwGetWindowSize(vesk::window, &width, &height);
	}
	x = std::clamp(x + (rawX - lastRawX), 0.0, static_cast<double>(width));
	y = std::clamp(y + (rawY - lastRawY), 0.0, static_cast<double>(height));
	lastRawX = rawX;
	lastRawY = rawY;
}

bool Mouse::leftDown() const { return pressed.count(0) != 0; }

bool Mouse::leftJustPressed() const { return justPressed.count(0) != 0; }

bool Mouse::leftJustReleased() const { return justReleased.count(0) != 0; }
