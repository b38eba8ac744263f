#pragma once
// Joystick: a game controller polled through GLFW (by way of JoystickInput) on each update into
// held, just-pressed and just-released button sets and this update's axis values. The control
// slots name which GLFW button or axis number plays each role on the connected controller, -1
// where it has none. Depends on JoystickInput, NodeUpdatable, Log.

#include "core/NodeUpdatable.h"

#include <map>
#include <string>

class Joystick : public virtual NodeUpdatable {
public:
	// Control slots: button numbers, then axis numbers; -1 when the controller has none (also
	// when no controller is connected).
	int faceButtonDown = -1;
	int faceButtonUp = -1;
	int faceButtonLeft = -1;
	int faceButtonRight = -1;
	int leftStickButton = -1;
	int rightStickButton = -1;
	int leftShoulderButton = -1;
	int rightShoulderButton = -1;
	int backButton = -1;
	int homeButton = -1;
	int startButton = -1;
	int dpadRight = -1;
	int dpadUp = -1;
	int dpadDown = -1;
	int dpadLeft = -1;
	int leftStickXAxis = -1;
	int leftStickYAxis = -1;
	int triggerAxis = -1;
	int rightStickYAxis = -1;
	int rightStickXAxis = -1;

	// Kept for the readers of the axes; the joystick itself does not apply it.
	float deadZone;
	// The GLFW joystick number.
	int id;
	std::string name;
	// Sets of button numbers (key and value equal). Just-pressed and just-released entries last
	// one update.
	std::map<int, int> pressed;
	std::map<int, int> justPressed;
	std::map<int, int> justReleased;
	// Axis values by axis number, of this update and of the one before.
	std::map<int, float> axes;
	std::map<int, float> previousAxes;

	// Names the controller at the GLFW joystick number and picks its layout, if one is connected.
	Joystick(float deadZone, int id);

	// Reads the controller's buttons and axes.
	void update(Step* step) override;

	void buttonPressed(int button);
	void buttonReleased(int button);
};
