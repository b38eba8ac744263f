/*
 * Gives Joystick's slots keyboard key codes instead of device numbers, and fills the button sets
 * and axes from Keyboard's key state on each update. The base constructor still looks up
 * controller 0 first, so a connected controller's name is logged before it is replaced here.
 */
#include "core/JoystickVirtual.h"

#include "core/Keyboard.h"

JoystickVirtual::JoystickVirtual() : Joystick(0.25f, 0), keyboard(&Keyboard::getInstance()) {
	name = "Virtual Joystick";
	faceButtonDown = 322;     // keypad 2
	faceButtonUp = 328;       // keypad 8
	faceButtonLeft = 324;     // keypad 4
	faceButtonRight = 326;    // keypad 6
	leftShoulderButton = 81;  // Q
	rightShoulderButton = 69; // E
	backButton = 32;          // space
	startButton = 256;        // Escape
	dpadRight = 83;           // S
	dpadUp = 87;              // W
	dpadDown = 65;            // A
	dpadLeft = 68;            // D
	leftStickXAxis = 0;
	leftStickYAxis = 1;
	triggerAxis = 2;
	rightStickYAxis = 3;
	rightStickXAxis = 4;
}

void JoystickVirtual::update(Step*) {
	struct AxisKeys {
		int axis;
		int minusKey;
		int plusKey;
	};
	// Each entry turns two keys into one axis. With the default codes, W, A, S and D also serve as
	// d-pad buttons below, so one key both moves the left stick and presses a d-pad button.
	const AxisKeys axisKeys[] = {{leftStickYAxis, leftStickUpKey, leftStickDownKey},
	                             {leftStickXAxis, leftStickLeftKey, leftStickRightKey},
	                             {rightStickYAxis, rightStickUpKey, rightStickDownKey},
	                             {rightStickXAxis, rightStickLeftKey, rightStickRightKey},
	                             {triggerAxis, triggerDownKey, triggerUpKey}};
	for (const AxisKeys& a : axisKeys) {
		// Holding both keys of an axis gives -1 then +1, so 0.
		float value = 0.f;
		if (keyboard->keyDown(a.minusKey)) {
			value -= 1.f;
		}
		if (keyboard->keyDown(a.plusKey)) {
			value += 1.f;
		}
		axes[a.axis] = value;
	}

	const int buttons[] = {leftShoulderButton, rightShoulderButton, faceButtonUp, faceButtonDown,
	                       faceButtonLeft,     faceButtonRight,     backButton,   startButton,
	                       dpadUp,             dpadRight,           dpadDown,     dpadLeft};
	// The key code itself is the button number, so pressed and the other sets hold key codes.
	for (int key : buttons) {
		if (keyboard->keyDown(key)) {
			buttonPressed(key);
		} else {
			buttonReleased(key);
		}
	}
}
