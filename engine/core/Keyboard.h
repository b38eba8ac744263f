#pragma once
// Keyboard: the process-wide keyboard state that GLFW's key callback feeds during the event
// poll: keys held down, keys pressed and keys released in this tick (GLFW key codes), and the
// modifier flags of the last key event. The loop empties the two per-tick sets after each drawn
// tick. Depends on nothing.

#include <map>

class Keyboard {
public:
	// Sets of key codes (key and value equal).
	std::map<int, int> pressed;
	std::map<int, int> justPressed;
	std::map<int, int> justReleased;
	bool shift = false;
	bool control = false;
	bool alt = false;
	bool super = false;

	// The one instance, made on first use and kept to the end of the process.
	static Keyboard& getInstance();

	void keyDownListener(int key);
	// A key pressed and released within one poll ends up released only.
	void keyUpListener(int key);

	// Held, or pressed in this tick.
	bool keyDown(int key) const;
	bool keyJustDown(int key) const;
	bool keyJustUp(int key) const;

private:
	Keyboard() = default;
};
