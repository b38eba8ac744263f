#include "core/JoystickInput.h"

#include <GLFW/glfw3.h>

JoystickInput& JoystickInput::current() {
	static JoystickInput input = glfw();
	return input;
}

namespace {
// GLFW asserts on a joystick number outside its table.
bool validId(int id) { return id >= GLFW_JOYSTICK_1 && id <= GLFW_JOYSTICK_LAST; }
} // namespace

JoystickInput JoystickInput::glfw() {
	JoystickInput input;
	input.present = [](int id) { return validId(id) && glfwJoystickPresent(id) == GLFW_TRUE; };
	input.name = [](int id) {
		const char* name = validId(id) ? glfwGetJoystickName(id) : nullptr;
		return std::string(name != nullptr ? name : "");
	};
	// GLFW hands out its own arrays with their lengths; copying them keeps every index in range.
	input.buttons = [](int id) {
		int count = 0;
		const unsigned char* states = validId(id) ? glfwGetJoystickButtons(id, &count) : nullptr;
		return states != nullptr ? std::vector<unsigned char>(states, states + count) : std::vector<unsigned char>();
	};
	input.axes = [](int id) {
		int count = 0;
		const float* values = validId(id) ? glfwGetJoystickAxes(id, &count) : nullptr;
		return values != nullptr ? std::vector<float>(values, values + count) : std::vector<float>();
	};
	return input;
}
