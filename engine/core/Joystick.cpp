/*
 * Turns one GLFW controller into a Joystick's button and axis state. The constructor picks one of
 * two layout tables by the controller's name and copies it into the control slots through a table
 * of member pointers. Each update reads all buttons and axes from JoystickInput::current() and
 * passes every button through buttonPressed or buttonReleased, which keep the held, just-pressed
 * and just-released sets.
 */
#include "core/Joystick.h"

#include "core/JoystickInput.h"
#include "core/Log.h"

#include <GLFW/glfw3.h>

namespace {

using Slot = int Joystick::*;
constexpr int slotCount = 20;

// Index i here and in each layout table belong together: the constructor stores layout[i] into the
// member that slots[i] points to, so the three orders must match.
const Slot slots[slotCount] = {
    &Joystick::faceButtonDown,     &Joystick::faceButtonUp,        &Joystick::faceButtonLeft,
    &Joystick::faceButtonRight,    &Joystick::leftStickButton,     &Joystick::rightStickButton,
    &Joystick::leftShoulderButton, &Joystick::rightShoulderButton, &Joystick::backButton,
    &Joystick::homeButton,         &Joystick::startButton,         &Joystick::dpadRight,
    &Joystick::dpadUp,             &Joystick::dpadDown,            &Joystick::dpadLeft,
    &Joystick::leftStickXAxis,     &Joystick::leftStickYAxis,      &Joystick::triggerAxis,
    &Joystick::rightStickYAxis,    &Joystick::rightStickXAxis};

// Most controllers number their controls like this.
const int standardLayout[slotCount] = {0, 3, 2, 1, 8, 9, 4, 5, 6, -1, 7, 11, 10, 12, 13, 0, 1, 2, 3, 4};
// The two PlayStation controllers below report theirs differently.
const int playStationLayout[slotCount] = {-1, -1, 3, 0, 4, 6, -1, -1, -1, 1, 7, -1, 5, -1, -1, -1, -1, -1, -1, -1};

// Exact, case-sensitive match; any other name, including an empty one, gets the standard layout.
bool usesPlayStationLayout(const std::string& name) {
	return name == "Wireless Controller" || name == "PLAYSTATION(R)3 Controller";
}

} // namespace

Joystick::Joystick(float deadZone, int id) : deadZone(deadZone), id(id), name("No controller found") {
	JoystickInput& input = JoystickInput::current();
	// With no controller the slots stay -1, the name keeps its placeholder and nothing is logged.
	if (!input.present(id)) {
		return;
	}
	name = input.name(id);
	const int* layout = usesPlayStationLayout(name) ? playStationLayout : standardLayout;
	for (int i = 0; i < slotCount; ++i) {
		this->*slots[i] = layout[i];
	}
	Log::info("Controller connected to slot " + std::to_string(id) + ": " + name);
}

void Joystick::update(Step*) {
	JoystickInput& input = JoystickInput::current();
	const std::vector<unsigned char> buttons = input.buttons(id);
	for (size_t i = 0; i < buttons.size(); ++i) {
		if (buttons[i] == GLFW_PRESS) {
			buttonPressed(static_cast<int>(i));
		} else {
			buttonReleased(static_cast<int>(i));
		}
	}
	// Saved before clearing so previousAxes holds the last update's values; clearing drops axes
	// this read no longer reports, so a disconnected controller leaves axes empty.
	previousAxes = axes;
	axes.clear();
	const std::vector<float> values = input.axes(id);
	for (size_t i = 0; i < values.size(); ++i) {
		axes[static_cast<int>(i)] = values[i];
	}
}

// A button held on two updates in a row: the first call adds it to pressed and justPressed, and
// the second finds it in pressed and removes it from justPressed.
void Joystick::buttonPressed(int button) {
	justReleased.erase(button);
	if (pressed.count(button) == 0) {
		justPressed[button] = button;
	} else {
		justPressed.erase(button);
	}
	pressed[button] = button;
}

void Joystick::buttonReleased(int button) {
	// Cleared on every call, so a release shows in justReleased for one update only; a button that
	// is not held is otherwise left alone.
	justReleased.erase(button);
	if (pressed.count(button) == 0) {
		return;
	}
	pressed.erase(button);
	justPressed.erase(button);
	justReleased[button] = button;
}
