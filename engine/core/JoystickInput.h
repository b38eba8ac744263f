#pragma once
// JoystickInput: the controller queries a Joystick makes, read from GLFW by default. Held as
// replaceable functions so that tests, on a machine without a controller, can feed a fake one.
// Depends on GLFW.

#include <functional>
#include <string>
#include <vector>

struct JoystickInput {
	// Whether a controller is connected at the GLFW joystick number.
	std::function<bool(int id)> present;
	// The connected controller's name.
	std::function<std::string(int id)> name;
	// Button states by button number (GLFW_PRESS or GLFW_RELEASE); empty when none is connected.
	std::function<std::vector<unsigned char>(int id)> buttons;
	// Axis values by axis number, -1 to 1; empty when none is connected.
	std::function<std::vector<float>(int id)> axes;

	// The queries in use.
	static JoystickInput& current();
	// GLFW's queries.
	static JoystickInput glfw();
};
