/*
 * Keeps the keyboard singleton's key sets: the listeners change them on each key event, and the
 * queries only read them.
 */
#include "core/Keyboard.h"

Keyboard& Keyboard::getInstance() {
	// Never deleted: callbacks may still reach it while the process ends.
	static Keyboard* instance = new Keyboard();
	return *instance;
}

void Keyboard::keyDownListener(int key) {
	justPressed[key] = key;
	pressed[key] = key;
}

void Keyboard::keyUpListener(int key) {
	justReleased[key] = key;
	pressed.erase(key);
	justPressed.erase(key);
}

// keyDownListener fills both sets, so a key pressed in this tick counts as down through either
// one.
bool Keyboard::keyDown(int key) const { return justPressed.count(key) != 0 || pressed.count(key) != 0; }

bool Keyboard::keyJustDown(int key) const { return justPressed.count(key) != 0; }

bool Keyboard::keyJustUp(int key) const { return justReleased.count(key) != 0; }
