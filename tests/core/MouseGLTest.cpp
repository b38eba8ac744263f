#include "core/Mouse.h"

#include "support/GLEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The mouse reads the size of the test window (vesk::window, 256 x 256).
class MousePosition : public testing::Test {
protected:
	Mouse& mouse = Mouse::getInstance();
	const double w = GLEnvironment::width;
	const double h = GLEnvironment::height;

	void SetUp() override {
		mouse.active = true;
		mouse.x = mouse.y = mouse.lastRawX = mouse.lastRawY = 0;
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
