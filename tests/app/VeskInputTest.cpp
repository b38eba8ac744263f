// The window's callbacks feeding Keyboard and Mouse, and the focus handling: first through the
// callbacks called directly, then with real key presses and clicks sent to the X display.

#include "app/Configuration.h"
#include "app/Vesk.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"

#include "StartedEngineFixture.h"
#include "support/LogCapture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

// Last: the X11 headers define macros such as None that clash with other headers.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace {

using Set = std::map<int, int>;

Set setOf(std::initializer_list<int> values) {
	Set set;
	for (int value : values) {
		set[value] = value;
	}
	return set;
}

std::string pointerText(const void* pointer) {
	std::ostringstream text;
	text << pointer;
	return text.str();
}

// Runs GLFW's event poll until the condition holds or the time is up.
bool pollUntil(const std::function<bool()>& condition, double seconds = 10.0) {
	const double end = glfwGetTime() + seconds;
	do {
		glfwPollEvents();
		if (condition()) {
			return true;
		}
	} while (glfwGetTime() < end);
	return false;
}

void pollFor(double seconds) {
	pollUntil([] { return false; }, seconds);
}

// The callbacks GLFW holds for the window now (each query puts the callback back).
struct InstalledCallbacks {
	GLFWkeyfun key;
	GLFWmousebuttonfun button;
	GLFWcursorposfun position;
	GLFWscrollfun scroll;
};

InstalledCallbacks installedCallbacks(GLFWwindow* window) {
	InstalledCallbacks installed{};
	installed.key = glfwSetKeyCallback(window, nullptr);
	glfwSetKeyCallback(window, installed.key);
	installed.button = glfwSetMouseButtonCallback(window, nullptr);
	glfwSetMouseButtonCallback(window, installed.button);
	installed.position = glfwSetCursorPosCallback(window, nullptr);
	glfwSetCursorPosCallback(window, installed.position);
	installed.scroll = glfwSetScrollCallback(window, nullptr);
	glfwSetScrollCallback(window, installed.scroll);
	return installed;
}

void expectInputCallbacks(GLFWwindow* window) {
	const InstalledCallbacks installed = installedCallbacks(window);
	EXPECT_EQ(installed.key, &vesk::keyCallback);
	EXPECT_EQ(installed.button, &vesk::mouseButtonCallback);
	EXPECT_EQ(installed.position, &vesk::cursorPositionCallback);
	EXPECT_EQ(installed.scroll, &vesk::scrollCallback);
}

// The engine started with a 320 x 240 window and fresh input state.
class VeskInputTest : public StartedEngineFixture {
protected:
	LogCapture log;
	Keyboard& keyboard = Keyboard::getInstance();
	Mouse& mouse = Mouse::getInstance();

	void SetUp() override {
		StartedEngineFixture::SetUp();
		if (IsSkipped()) {
			return;
		}

		keyboard.pressed.clear();
		keyboard.justPressed.clear();
		keyboard.justReleased.clear();
		keyboard.shift = keyboard.control = keyboard.alt = keyboard.super = false;
		mouse.pressed.clear();
		mouse.justPressed.clear();
		mouse.justReleased.clear();
		mouse.x = mouse.y = mouse.lastRawX = mouse.lastRawY = mouse.scrollDelta = 0;
	}

	void loseFocus() { vesk::windowFocusCallback(vesk::window, GLFW_FALSE); }
	void gainFocus() { vesk::windowFocusCallback(vesk::window, GLFW_TRUE); }
};

// Sends input to the X display like a user would; the window under the pointer or with the focus
// receives it.
class VeskRealInputTest : public VeskInputTest {
protected:
	std::string windowId;

	void SetUp() override {
		VeskInputTest::SetUp();
		if (IsSkipped()) {
			return;
		}
		if (std::system("command -v xdotool >/dev/null") != 0) {
			GTEST_SKIP() << "needs xdotool";
		}
		windowId = std::to_string(glfwGetX11Window(vesk::window));
		// The new window gets the focus, which arms the refocus click.
		ASSERT_TRUE(pollUntil([this] { return log.hasInfo(pointerText(vesk::window) + " focused: 1"); }));
	}

	void xdotool(const std::string& arguments) {
		ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
	}
};

} // namespace

TEST_F(VeskInputTest, KeyEventsCopyModifiersAndRepeatsAreNotPresses) {
	const struct {
		const char* name;
		int action;
		int mods;
		bool edgesClearedBefore; // as the loop does after a drawn tick
		Set pressed, justPressed, justReleased;
		bool shift, control, alt, super;
	} steps[] = {
	    {"press with shift",
	     GLFW_PRESS,
	     GLFW_MOD_SHIFT,
	     false,
	     setOf({GLFW_KEY_A}),
	     setOf({GLFW_KEY_A}),
	     {},
	     true,
	     false,
	     false,
	     false},
	    {"repeat, control added",
	     GLFW_REPEAT,
	     GLFW_MOD_SHIFT | GLFW_MOD_CONTROL,
	     true,
	     setOf({GLFW_KEY_A}),
	     {},
	     {},
	     true,
	     true,
	     false,
	     false},
	    {"repeat, alt and super",
	     GLFW_REPEAT,
	     GLFW_MOD_ALT | GLFW_MOD_SUPER,
	     false,
	     setOf({GLFW_KEY_A}),
	     {},
	     {},
	     false,
	     false,
	     true,
	     true},
	    {"release", GLFW_RELEASE, 0, false, {}, {}, setOf({GLFW_KEY_A}), false, false, false, false},
	};
	for (const auto& step : steps) {
		SCOPED_TRACE(step.name);
		if (step.edgesClearedBefore) {
			keyboard.justPressed.clear();
			keyboard.justReleased.clear();
		}
		vesk::keyCallback(vesk::window, GLFW_KEY_A, 38, step.action, step.mods);
		EXPECT_EQ(keyboard.pressed, step.pressed);
		EXPECT_EQ(keyboard.justPressed, step.justPressed);
		EXPECT_EQ(keyboard.justReleased, step.justReleased);
		EXPECT_EQ(keyboard.shift, step.shift);
		EXPECT_EQ(keyboard.control, step.control);
		EXPECT_EQ(keyboard.alt, step.alt);
		EXPECT_EQ(keyboard.super, step.super);
	}
}

TEST_F(VeskInputTest, ButtonsWheelAndPositionFromTheBottom) {
	vesk::mouseButtonCallback(vesk::window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, GLFW_MOD_SHIFT);
	EXPECT_EQ(mouse.pressed, setOf({GLFW_MOUSE_BUTTON_RIGHT}));
	vesk::mouseButtonCallback(vesk::window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
	EXPECT_EQ(mouse.pressed, Set());
	EXPECT_EQ(mouse.justReleased, setOf({GLFW_MOUSE_BUTTON_RIGHT}));

	// Two wheel events in one poll: the second replaces the first; the horizontal offset is unused.
	vesk::scrollCallback(vesk::window, 3.0, 1.5);
	vesk::scrollCallback(vesk::window, 4.0, -2.0);
	EXPECT_EQ(mouse.scrollDelta, -2.0);

	const struct {
		double cursorX, cursorY, x, y;
	} moves[] = {
	    {100, 0, 100, windowHeight}, // the top row
	    {100, windowHeight - 1, 100, 1},
	    {60, windowHeight, 60, 0}, // the bottom edge
	};
	for (const auto& move : moves) {
		vesk::cursorPositionCallback(vesk::window, move.cursorX, move.cursorY);
		EXPECT_EQ(mouse.x, move.x) << move.cursorX << ", " << move.cursorY;
		EXPECT_EQ(mouse.y, move.y) << move.cursorX << ", " << move.cursorY;
	}
}

TEST_F(VeskInputTest, FocusLossStopsInputAndForgetsWhatWasHeld) {
	vesk::keyCallback(vesk::window, GLFW_KEY_W, 25, GLFW_PRESS, 0);
	vesk::mouseButtonCallback(vesk::window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
	loseFocus();

	EXPECT_TRUE(log.hasInfo(pointerText(vesk::window) + " focused: 0"));
	EXPECT_FALSE(vesk::inputActive);
	EXPECT_FALSE(mouse.active);
	EXPECT_EQ(glfwGetInputMode(vesk::window, GLFW_CURSOR), GLFW_CURSOR_NORMAL);
	const InstalledCallbacks installed = installedCallbacks(vesk::window);
	EXPECT_EQ(installed.key, nullptr);
	EXPECT_EQ(installed.button, nullptr);
	EXPECT_EQ(installed.position, nullptr);
	EXPECT_EQ(installed.scroll, nullptr);
	// GLFW's releases for these come after the callbacks are gone: they must not stay held.
	EXPECT_EQ(keyboard.pressed, Set());
	EXPECT_EQ(mouse.pressed, Set());

	// Cursor movements are not followed meanwhile.
	mouse.mousePositionListener(50, 50);
	EXPECT_EQ(mouse.x, 0);
}

TEST_F(VeskInputTest, AfterFocusReturnsOnlyAClickInsideRestoresInput) {
	vesk::cursorMode = GLFW_CURSOR_HIDDEN; // told apart from the released cursor
	const struct {
		double x, y;
		bool inside;
	} clicks[] = {
	    {-1, 5, false}, {5, windowHeight + 1, false},      {windowWidth + 1, 5, false},
	    {0, 0, true},   {windowWidth, windowHeight, true}, {160, 120, true},
	};
	for (const auto& click : clicks) {
		SCOPED_TRACE(testing::Message() << click.x << ", " << click.y);
		loseFocus();
		gainFocus();
		EXPECT_FALSE(vesk::inputActive) << "a focus gain alone does not restore input";
		EXPECT_EQ(installedCallbacks(vesk::window).button, &vesk::refocusClickCallback);
		EXPECT_EQ(installedCallbacks(vesk::window).key, nullptr);

		glfwSetCursorPos(vesk::window, click.x, click.y);
		vesk::refocusClickCallback(vesk::window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);

		EXPECT_EQ(vesk::inputActive, click.inside);
		EXPECT_EQ(mouse.active, click.inside);
		if (click.inside) {
			EXPECT_EQ(glfwGetInputMode(vesk::window, GLFW_CURSOR), GLFW_CURSOR_HIDDEN);
			expectInputCallbacks(vesk::window);
		} else {
			EXPECT_EQ(installedCallbacks(vesk::window).button, &vesk::refocusClickCallback);
		}
		EXPECT_EQ(mouse.pressed, Set()) << "the restoring click is not passed on";
		EXPECT_EQ(mouse.justPressed, Set());
	}
}

TEST_F(VeskRealInputTest, RealKeyAndClicks) {
	// The first click after the focus arrived is taken by the refocus handling, press and all.
	xdotool("mousemove --window " + windowId + " 40 30 mousedown 1");
	ASSERT_TRUE(pollUntil([] { return installedCallbacks(vesk::window).button == &vesk::mouseButtonCallback; }));
	EXPECT_EQ(mouse.pressed, Set());
	xdotool("mouseup 1");
	ASSERT_TRUE(pollUntil([this] { return mouse.leftJustReleased(); }));

	xdotool("mousedown 1");
	ASSERT_TRUE(pollUntil([this] { return mouse.leftDown(); }));
	xdotool("mouseup 1");
	ASSERT_TRUE(pollUntil([this] { return !mouse.leftDown(); }));
	EXPECT_EQ(mouse.x, 40);
	EXPECT_EQ(mouse.y, windowHeight - 30);

	xdotool("keydown shift keydown a");
	ASSERT_TRUE(pollUntil([this] { return keyboard.pressed.count(GLFW_KEY_A) != 0; }));
	EXPECT_TRUE(keyboard.shift);
	xdotool("keyup a keyup shift");
	ASSERT_TRUE(pollUntil([this] { return keyboard.keyJustUp(GLFW_KEY_A); }));
	EXPECT_EQ(keyboard.pressed, Set());
}

TEST_F(VeskRealInputTest, FocusMovingAwayReleasesHeldKeysAndButtons) {
	// Restore input from the start-up focus gain, then hold a key and a button.
	xdotool("mousemove --window " + windowId + " 40 30 click 1");
	ASSERT_TRUE(pollUntil([] { return installedCallbacks(vesk::window).button == &vesk::mouseButtonCallback; }));
	xdotool("keydown a mousedown 1");
	ASSERT_TRUE(pollUntil([this] { return keyboard.keyDown(GLFW_KEY_A) && mouse.leftDown(); }));

	// Another window takes the focus while both are held.
	GLFWwindow* other = glfwCreateWindow(64, 64, "other", nullptr, nullptr);
	ASSERT_NE(other, nullptr);
	glfwFocusWindow(other);
	const bool lost = pollUntil([] { return !vesk::inputActive; });
	xdotool("keyup a mouseup 1");
	pollFor(0.1);
	glfwDestroyWindow(other);

	ASSERT_TRUE(lost);
	EXPECT_EQ(keyboard.pressed, Set());
	EXPECT_EQ(mouse.pressed, Set());

	// While inactive, real keys reach nobody. The window has the focus back, which arms the
	// refocus click; a click after the key shows, once it has restored the input, that the key
	// before it has been handled.
	keyboard.justPressed.clear();
	keyboard.justReleased.clear();
	const std::string focused = pointerText(vesk::window) + " focused: 1";
	const auto focusGains = [&] {
		const auto infos = log.texts(Log::Level::Info);
		return std::count(infos.begin(), infos.end(), focused);
	};
	const auto gainsBefore = focusGains();
	glfwFocusWindow(vesk::window);
	ASSERT_TRUE(pollUntil([&] { return focusGains() > gainsBefore; })) << "the window did not get the focus back";
	xdotool("key --window " + windowId + " b mousemove --window " + windowId + " 40 30 click 1");
	ASSERT_TRUE(pollUntil([] { return installedCallbacks(vesk::window).button == &vesk::mouseButtonCallback; }))
	    << "the click after the key did not restore the input";
	EXPECT_EQ(keyboard.justPressed, Set());
	EXPECT_EQ(keyboard.justReleased, Set());
}
