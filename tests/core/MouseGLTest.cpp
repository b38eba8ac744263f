#include "core/EngineState.h"
#include "core/Mouse.h"

#include "support/GLEnvironment.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace {

// The mouse reads the size of the engine window. The tests give it one that is wider than high,
// so that the two bounds cannot be confused.
class MousePosition : public testing::Test {
protected:
	Mouse& mouse = Mouse::getInstance();
	static constexpr int w = 300;
	static constexpr int h = 120;
	GLFWwindow* wide = nullptr;

	void SetUp() override {
		wide = glfwCreateWindow(w, h, "wide window", nullptr, nullptr);
		ASSERT_NE(wide, nullptr);
		int width = 0, height = 0;
		glfwGetWindowSize(wide, &width, &height);
		ASSERT_EQ(width, w);
		ASSERT_EQ(height, h);
		vesk::window = wide;
		mouse.active = true;
		mouse.x = mouse.y = mouse.lastRawX = mouse.lastRawY = 0;
	}
	void TearDown() override {
		vesk::window = GLEnvironment::window();
		if (wide != nullptr) {
			glfwDestroyWindow(wide);
		}
	}
};

} // namespace

TEST_F(MousePosition, FollowsMovementsAndStaysInsideTheWindow) {
	struct Row {
		double rawX, rawY;
		double x, y;
	};
	// Each row is the next movement event of one continuous run.
	const Row rows[] = {
	    {100, 50, 100, 50},
	    {w + 50, h + 80, w, h},       // past the top right corner
	    {w + 40, h + 70, w - 10, h - 10}, // back 10 pixels counts from the edge
	    {-500, -500, 0, 0},
	    {-490, -480, 10, 20},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(testing::Message() << row.rawX << ", " << row.rawY);
		mouse.mousePositionListener(row.rawX, row.rawY);
		EXPECT_EQ(mouse.x, row.x);
		EXPECT_EQ(mouse.y, row.y);
		EXPECT_EQ(mouse.lastRawX, row.rawX);
		EXPECT_EQ(mouse.lastRawY, row.rawY);
	}
}

TEST_F(MousePosition, InactiveMouseIgnoresMovementsUntilReactivated) {
	mouse.mousePositionListener(20, 20);
	mouse.active = false;
	mouse.mousePositionListener(200, 10);
	mouse.mousePositionListener(60, 30);
	EXPECT_EQ(mouse.x, 20.0);
	EXPECT_EQ(mouse.y, 20.0);
	EXPECT_EQ(mouse.lastRawX, 20.0);
	mouse.active = true;
	// The first movement after reactivation adds the whole difference to the last recorded one.
	mouse.mousePositionListener(60, 30);
	EXPECT_EQ(mouse.x, 60.0);
	EXPECT_EQ(mouse.y, 30.0);
}
