/*
 * Runs GoogleTest with the driver pinned before any window, threadsafe death tests and the shared
 * GL environment.
 */
#include "support/GLEnvironment.h"
#include "support/GraphicsDriver.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
	testing::InitGoogleTest(&argc, argv);
	keepGraphicsDriverLoaded();
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	testing::AddGlobalTestEnvironment(new GLEnvironment());
	return RUN_ALL_TESTS();
}
