#include "support/GraphicsDriver.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
	testing::InitGoogleTest(&argc, argv);
	keepGraphicsDriverLoaded();
	// Death tests fork a process that re-runs the test alone: safe with any library state.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	return RUN_ALL_TESTS();
}
