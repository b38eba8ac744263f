/*
 * Tests the process-wide Keyboard and Mouse against the edge-tracking rules. Their listeners keep
 * three maps, each code mapped to itself: pressed, justPressed and justReleased. endTick stands in
 * for the loop's end of a tick, which empties only the edge maps. The fixture empties every map
 * and the mouse position first, because both objects keep their state from one test to the next.
 */
#include "app/Vesk.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Set = std::map<int, int>;

// The keyboard and the mouse are process-wide: every test starts them empty.
class InputState : public testing::Test {
protected:
	// getInstance hands back the same object every time, as the tests check, so clearing through
	// these references resets what every later test sees.
	Keyboard& keyboard = Keyboard::getInstance();
	Mouse& mouse = Mouse::getInstance();

	// Also called by hand once per table row, so each row starts from empty maps.
	void SetUp() override {
		keyboard.pressed.clear();
		keyboard.justPressed.clear();
		keyboard.justReleased.clear();
		mouse.pressed.clear();
		mouse.justPressed.clear();
		mouse.justReleased.clear();
		mouse.active = true;
		mouse.x = mouse.y = mouse.lastRawX = mouse.lastRawY = 0;
	}
	// What the loop does after a drawn tick.
	void endTick() {
		// pressed is left alone, so a held key or button stays down across any number of ticks.
		keyboard.justPressed.clear();
		keyboard.justReleased.clear();
		mouse.justPressed.clear();
		mouse.justReleased.clear();
	}
};

// Builds the map form the devices use: {5, 9} gives {5:5, 9:9}, and a repeated code collapses to
// one entry.
Set setOf(std::vector<int> codes) {
	Set s;
	for (int c : codes) {
		s[c] = c;
	}
	return s;
}

} // namespace

TEST_F(InputState, ThisTicksEdgesForKeysAndButtons) {
	// One poll's events, 'd' for down and 'u' for up, on code 5 (code 9 is held throughout).
	struct Row {
		const char* events;
		Set pressed;
		Set justPressed;
		Set justReleased;
	};
	// Trace of "dud": the down puts 5 in pressed and justPressed, the up moves it to justReleased
	// and drops both, and the second down adds it back while justReleased keeps it, so both edges
	// show in one poll.
	const Row rows[] = {
	    {"d", setOf({5, 9}), setOf({5}), setOf({})},
	    {"du", setOf({9}), setOf({}), setOf({5})},
	    {"dud", setOf({5, 9}), setOf({5}), setOf({5})},
	    {"u", setOf({9}), setOf({}), setOf({5})},
	    {"", setOf({9}), setOf({}), setOf({})},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.events);
		SetUp();
		// Code 9 goes down in an earlier tick, so it is in pressed but in neither edge map.
		keyboard.keyDownListener(9);
		mouse.mouseDownListener(9);
		endTick();
		// Any character other than 'd' counts as an up.
		for (const char* e = row.events; *e != 0; ++e) {
			if (*e == 'd') {
				keyboard.keyDownListener(5);
				mouse.mouseDownListener(5);
			} else {
				keyboard.keyUpListener(5);
				mouse.mouseUpListener(5);
			}
		}
		// Keyboard and mouse are checked against the same rows, so their listeners must keep edges
		// alike.
		EXPECT_EQ(keyboard.pressed, row.pressed);
		EXPECT_EQ(keyboard.justPressed, row.justPressed);
		EXPECT_EQ(keyboard.justReleased, row.justReleased);
		EXPECT_EQ(mouse.pressed, row.pressed);
		EXPECT_EQ(mouse.justPressed, row.justPressed);
		EXPECT_EQ(mouse.justReleased, row.justReleased);
	}
}

TEST_F(InputState, KeyQueriesAcrossTicks) {
	const int enter = 257;
	keyboard.keyDownListener(enter);
	EXPECT_TRUE(keyboard.keyDown(enter));
	EXPECT_TRUE(keyboard.keyJustDown(enter));
	EXPECT_FALSE(keyboard.keyJustUp(enter));
	endTick();
	EXPECT_TRUE(keyboard.keyDown(enter));
	EXPECT_FALSE(keyboard.keyJustDown(enter));
	endTick();
	EXPECT_TRUE(keyboard.keyDown(enter));
	keyboard.keyUpListener(enter);
	EXPECT_FALSE(keyboard.keyDown(enter));
	EXPECT_TRUE(keyboard.keyJustUp(enter));
	endTick();
	EXPECT_FALSE(keyboard.keyJustUp(enter));
	EXPECT_EQ(&Keyboard::getInstance(), &keyboard);
}

TEST_F(InputState, LeftButtonQueries) {
	// Only button 0 drives the left-button queries; button 1 changes none of them.
	mouse.mouseDownListener(1);
	EXPECT_FALSE(mouse.leftDown() || mouse.leftJustPressed() || mouse.leftJustReleased());
	mouse.mouseDownListener(0);
	EXPECT_TRUE(mouse.leftDown());
	EXPECT_TRUE(mouse.leftJustPressed());
	endTick();
	mouse.mouseUpListener(0);
	EXPECT_FALSE(mouse.leftDown());
	EXPECT_FALSE(mouse.leftJustPressed());
	EXPECT_TRUE(mouse.leftJustReleased());
	EXPECT_EQ(&Mouse::getInstance(), &mouse);
}

// Before the window exists there is no area to stay in; the position must not read through a
// null window.
TEST_F(InputState, MousePositionWithoutAWindowStaysAtTheOrigin) {
	ASSERT_EQ(vesk::window, nullptr);
	// x and y stay at 0 while lastRawX and lastRawY still record the event.
	mouse.mousePositionListener(40, 30);
	EXPECT_EQ(mouse.x, 0.0);
	EXPECT_EQ(mouse.y, 0.0);
	EXPECT_EQ(mouse.lastRawX, 40.0);
	EXPECT_EQ(mouse.lastRawY, 30.0);
}
