// A game that has settled allocates nothing from one tick to the next, on either scene, whether
// the camera waters the grass or not: whole loop passes (events, update, draw) are counted, the
// C++ allocations and Bullet's (support/AllocationCounter).

#include "GameFixture.h"

#include "MY_Scene_Main.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

class SteadyStateTest : public gamefixture::GameTest {
protected:
	void SetUp() override {
		GameTest::SetUp();
		allocationcounter::countBullet();
	}
	void TearDown() override {
		allocationcounter::counting = false;
		GameTest::TearDown();
		allocationcounter::stopCountingBullet();
	}

	// Allocations made by this many loop passes that tick.
	long allocationsOf(int ticks) {
		allocationcounter::allocations = 0;
		allocationcounter::counting = true;
		for (int i = 0; i < ticks; i++) {
			loopTick();
		}
		allocationcounter::counting = false;
		return allocationcounter::allocations;
	}
};

} // namespace

TEST_F(SteadyStateTest, ASettledGameTicksAndDrawsWithoutAllocating) {
	MY_Game& game = startGame();
	// The title scene, its clouds moving (two shifts in 61 ticks).
	allocationsOf(10);
	EXPECT_EQ(allocationsOf(61), 0) << "title scene";

	auto* main = new MY_Scene_Main(&game);
	game.scenes["main"] = main;
	game.switchScene("main", false);
	allocationsOf(10);
	EXPECT_EQ(allocationsOf(60), 0) << "playing scene, the grass drying";

	main->heightTarget = main->height = 8;
	allocationsOf(2);
	EXPECT_EQ(allocationsOf(60), 0) << "playing scene, the grass watered";
}
