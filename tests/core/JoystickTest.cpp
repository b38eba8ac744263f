/*
 * Tests Joystick and JoystickVirtual against a fake controller. The fixture replaces the callbacks
 * in JoystickInput::current() with lambdas that read its own fields, so a test plugs in, names,
 * presses or moves a pad just by changing those fields. The constructor reads the name, picks a
 * slot layout and logs the connection. Each update copies button and axis state into maps whose
 * edges last a single update. TearDown puts the GLFW callbacks back and clears the shared keyboard
 * that the virtual joystick reads.
 */
#include "core/Joystick.h"
#include "core/JoystickInput.h"
#include "core/JoystickVirtual.h"
#include "core/Keyboard.h"

#include "support/LogCapture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Set = std::map<int, int>;

// There is no controller on this machine: the joystick reads this fake one instead of GLFW.
class FakeController : public testing::Test {
protected:
	// The lambdas read these fields at call time, so a change takes effect at the next constructor
	// or update call; connected and slot together decide which id counts as present.
	bool connected = false;
	int slot = 0;
	std::string name = "Test Pad";
	std::vector<unsigned char> buttons;
	std::vector<float> axes;

	void SetUp() override {
		JoystickInput& input = JoystickInput::current();
		input.present = [this](int id) { return connected && id == slot; };
		input.name = [this](int) { return name; };
		// A disconnected pad, or a query for another id, gets empty vectors; this is how the tests
		// model an unplugged controller.
		input.buttons = [this](int id) { return connected && id == slot ? buttons : std::vector<unsigned char>(); };
		input.axes = [this](int id) { return connected && id == slot ? axes : std::vector<float>(); };
		clearKeyboard();
	}
	void TearDown() override {
		// Without this, later tests would go on calling lambdas that capture this destroyed
		// fixture.
		JoystickInput::current() = JoystickInput::glfw();
		clearKeyboard();
	}
	// Cleared at both ends because the virtual joystick reads the keyboard singleton.
	static void clearKeyboard() {
		Keyboard& k = Keyboard::getInstance();
		k.pressed.clear();
		k.justPressed.clear();
		k.justReleased.clear();
	}
	// Twenty fields in a fixed order: fifteen button slots, then five axis slots; the tables below
	// follow the same order, and -1 means no slot.
	static std::vector<int> slotsOf(const Joystick& j) {
		return {j.faceButtonDown,     j.faceButtonUp,        j.faceButtonLeft, j.faceButtonRight, j.leftStickButton,
		        j.rightStickButton,   j.leftShoulderButton,  j.rightShoulderButton, j.backButton, j.homeButton,
		        j.startButton,        j.dpadRight,           j.dpadUp,         j.dpadDown,        j.dpadLeft,
		        j.leftStickXAxis,     j.leftStickYAxis,      j.triggerAxis,    j.rightStickYAxis, j.rightStickXAxis};
	}
};

// Position i of each table is the i-th field listed by slotsOf.
const std::vector<int> standardSlots = {0, 3, 2, 1, 8, 9, 4, 5, 6, -1, 7, 11, 10, 12, 13, 0, 1, 2, 3, 4};
const std::vector<int> playStationSlots = {-1, -1, 3, 0, 4, 6, -1, -1, -1, 1, 7, -1, 5, -1, -1, -1, -1, -1, -1, -1};

} // namespace

TEST_F(FakeController, NothingConnected) {
	LogCapture log;
	// With nothing connected, the constructor still keeps the given dead zone and id, sets every
	// slot to -1 and logs nothing; update, even with a null step, leaves every map empty.
	Joystick j(0.2f, 0);
	EXPECT_EQ(j.name, "No controller found");
	EXPECT_EQ(j.deadZone, 0.2f);
	EXPECT_EQ(j.id, 0);
	EXPECT_EQ(slotsOf(j), std::vector<int>(20, -1));
	j.update(nullptr);
	EXPECT_TRUE(j.pressed.empty() && j.justPressed.empty() && j.justReleased.empty());
	EXPECT_TRUE(j.axes.empty() && j.previousAxes.empty());
	EXPECT_TRUE(log.entries.empty());
}

TEST_F(FakeController, NameSelectsTheLayout) {
	struct Row {
		const char* name;
		const std::vector<int>& slots;
	};
	// The lowercase "wireless controller" gets the standard layout, so the match on the name is
	// case-sensitive.
	const Row rows[] = {{"Test Pad", standardSlots},
	                    {"Wireless Controller", playStationSlots},
	                    {"PLAYSTATION(R)3 Controller", playStationSlots},
	                    {"wireless controller", standardSlots}};
	connected = true;
	slot = 2;
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		// Set before the Joystick is built, because the layout and the log line both come from the
		// constructor.
		name = row.name;
		LogCapture log;
		Joystick j(0.25f, 2);
		EXPECT_EQ(j.name, row.name);
		EXPECT_EQ(slotsOf(j), row.slots);
		EXPECT_EQ(log.texts(Log::Level::Info), std::vector<std::string>{"Controller connected to slot 2: " + name});
	}
}

TEST_F(FakeController, ButtonEdgesLastOneUpdate) {
	connected = true;
	buttons = {GLFW_RELEASE, GLFW_PRESS, GLFW_RELEASE};
	Joystick j(0.25f, 0);
	for (int update = 1; update <= 3; ++update) {
		SCOPED_TRACE(update);
		j.update(nullptr);
		// Unlike the keyboard, no endTick is needed: justPressed holds button 1 only after the
		// first update in which it is seen.
		EXPECT_EQ(j.pressed, (Set{{1, 1}}));
		EXPECT_EQ(j.justPressed, (update == 1 ? Set{{1, 1}} : Set{}));
		EXPECT_TRUE(j.justReleased.empty());
	}
	buttons[1] = GLFW_RELEASE;
	j.update(nullptr);
	EXPECT_TRUE(j.pressed.empty());
	EXPECT_TRUE(j.justPressed.empty());
	EXPECT_EQ(j.justReleased, (Set{{1, 1}}));
	j.update(nullptr);
	EXPECT_TRUE(j.justReleased.empty());
}

TEST_F(FakeController, AxesKeepThePreviousUpdate) {
	connected = true;
	axes = {0.5f, -1.f, 0.f};
	Joystick j(0.25f, 0);
	j.update(nullptr);
	// On the first update previousAxes is empty; on the next it holds the whole earlier map,
	// including axes 1 and 2 that are no longer reported.
	EXPECT_EQ(j.axes, (std::map<int, float>{{0, 0.5f}, {1, -1.f}, {2, 0.f}}));
	EXPECT_TRUE(j.previousAxes.empty());
	axes = {0.25f};
	j.update(nullptr);
	EXPECT_EQ(j.axes, (std::map<int, float>{{0, 0.25f}}));
	EXPECT_EQ(j.previousAxes, (std::map<int, float>{{0, 0.5f}, {1, -1.f}, {2, 0.f}}));
	// Unplugged: no axes are reported any more.
	connected = false;
	j.update(nullptr);
	EXPECT_TRUE(j.axes.empty());
}

TEST_F(FakeController, VirtualJoystickAxesFromKeys) {
	// Axis numbers: 0 left X, 1 left Y, 2 trigger, 3 right Y, 4 right X.
	struct Row {
		std::vector<int> keys;
		std::vector<float> axes;
	};
	// Opposite keys cancel, as W with S gives 0; the last row moves four axes at once.
	const Row rows[] = {
	    {{}, {0, 0, 0, 0, 0}},
	    {{'W'}, {0, -1, 0, 0, 0}},
	    {{'S'}, {0, 1, 0, 0, 0}},
	    {{'W', 'S'}, {0, 0, 0, 0, 0}},
	    {{'A'}, {-1, 0, 0, 0, 0}},
	    {{'D'}, {1, 0, 0, 0, 0}},
	    {{'I'}, {0, 0, 0, -1, 0}},
	    {{'K'}, {0, 0, 0, 1, 0}},
	    {{'J'}, {0, 0, 0, 0, -1}},
	    {{'L'}, {0, 0, 0, 0, 1}},
	    {{'Z'}, {0, 0, -1, 0, 0}},
	    {{'C'}, {0, 0, 1, 0, 0}},
	    {{'D', 'W', 'L', 'C'}, {1, -1, 1, 0, 1}},
	};
	// The fake pad is not connected here, so the axes can only come from the keyboard.
	JoystickVirtual j;
	Keyboard& keyboard = Keyboard::getInstance();
	for (const Row& row : rows) {
		SCOPED_TRACE(testing::PrintToString(row.keys));
		clearKeyboard();
		for (int key : row.keys) {
			keyboard.keyDownListener(key);
		}
		j.update(nullptr);
		std::map<int, float> expected;
		// All five axes are expected, even those at 0.
		for (int i = 0; i < 5; ++i) {
			expected[i] = row.axes[static_cast<size_t>(i)];
		}
		EXPECT_EQ(j.axes, expected);
	}
	// The virtual joystick's update never fills previousAxes.
	EXPECT_TRUE(j.previousAxes.empty());
}

TEST_F(FakeController, VirtualJoystickButtonsAreKeys) {
	// The fake pad holds every button: the virtual joystick must not read it.
	connected = true;
	// All fourteen pad buttons are held, yet pressed below holds only key codes.
	buttons.assign(14, GLFW_PRESS);
	JoystickVirtual j;
	Keyboard& keyboard = Keyboard::getInstance();
	const int keypad2 = 322;
	const int escape = 256;
	keyboard.keyDownListener(keypad2);
	keyboard.keyDownListener('Q');
	keyboard.keyDownListener('W'); // also the left stick
	j.update(nullptr);
	// W shows up as a button as well as driving the left stick.
	EXPECT_EQ(j.pressed, (Set{{keypad2, keypad2}, {'Q', 'Q'}, {'W', 'W'}}));
	EXPECT_EQ(j.justPressed, j.pressed);
	keyboard.keyUpListener('Q');
	keyboard.keyDownListener(escape);
	j.update(nullptr);
	EXPECT_EQ(j.pressed, (Set{{keypad2, keypad2}, {'W', 'W'}, {escape, escape}}));
	// The edges come from comparing two updates: escape is newly down, and Q has gone up.
	EXPECT_EQ(j.justPressed, (Set{{escape, escape}}));
	EXPECT_EQ(j.justReleased, (Set{{'Q', 'Q'}}));
}

TEST_F(FakeController, VirtualJoystickOverAConnectedController) {
	LogCapture log;
	{
		// Scoped, so that this unconnected instance is gone before the connected one is built. Its
		// button slots hold key codes, and it logs nothing.
		JoystickVirtual none;
		EXPECT_EQ(none.name, "Virtual Joystick");
		EXPECT_EQ(none.deadZone, 0.25f);
		EXPECT_EQ(none.id, 0);
		EXPECT_EQ(none.keyboard, &Keyboard::getInstance());
		EXPECT_EQ(slotsOf(none), (std::vector<int>{322, 328, 324, 326, -1, -1, 81, 69, 32, -1, 256, 83, 87, 65, 68, 0,
		                                           1, 2, 3, 4}));
	}
	EXPECT_TRUE(log.entries.empty());

	connected = true;
	name = "Wireless Controller";
	JoystickVirtual j;
	EXPECT_EQ(log.texts(Log::Level::Info), std::vector<std::string>{"Controller connected to slot 0: Wireless Controller"});
	EXPECT_EQ(j.name, "Virtual Joystick");
	// The stick and home buttons are not the virtual joystick's own: the pad's layout stays.
	EXPECT_EQ(j.leftStickButton, 4);
	EXPECT_EQ(j.rightStickButton, 6);
	EXPECT_EQ(j.homeButton, 1);
	EXPECT_EQ(j.faceButtonDown, 322);
}
