#include "core/Joystick.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

// GLFW itself, started by the test environment, on a machine without a controller; a number
// outside GLFW's joystick table is no controller either.
TEST(JoystickOnGLFW, NoControllerConnected) {
	for (int id : {0, 15, -1, 16}) {
		SCOPED_TRACE(id);
		LogCapture log;
		Joystick j(0.25f, id);
		EXPECT_EQ(j.name, "No controller found");
		j.update(nullptr);
		EXPECT_TRUE(j.pressed.empty());
		EXPECT_TRUE(j.axes.empty());
		EXPECT_TRUE(log.entries.empty());
	}
}
