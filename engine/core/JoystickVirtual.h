#pragma once
// JoystickVirtual: a joystick driven by keyboard keys instead of a device. Its button numbers are
// key codes; its stick and trigger axes are -1, 0 or 1 from pairs of keys. Depends on Joystick,
// Keyboard.

#include "core/Joystick.h"

class Keyboard;

class JoystickVirtual : public Joystick {
public:
	Keyboard* keyboard;
	// Axis keys: up, left and the trigger's down key give -1; down, right and the trigger's up
	// key give +1; both keys of one axis give 0.
	int leftStickDownKey = 83;   // S
	int leftStickUpKey = 87;     // W
	int leftStickLeftKey = 65;   // A
	int leftStickRightKey = 68;  // D
	int rightStickDownKey = 75;  // K
	int rightStickUpKey = 73;    // I
	int rightStickLeftKey = 74;  // J
	int rightStickRightKey = 76; // L
	int triggerDownKey = 90;     // Z
	int triggerUpKey = 67;       // C

	// Also names and logs a real controller at slot 0, whose stick and home buttons stay in use.
	JoystickVirtual();

	// Reads the keyboard; polls no device.
	void update(Step* step) override;
};
