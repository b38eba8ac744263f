// Cycling through a scene's cameras.

#include "app/Scene.h"

#include "FixedCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(SceneTest, CycleCameraWalksTheListAndWrapsAround) {
	FixedCamera a, b, c, outsider;
	// Each row gives the camera list, the camera active before the first cycle and the active
	// camera expected after each cycle in turn, so three listed cameras with the second active go
	// to the third, then the first, then the second.
	const struct {
		const char* name;
		std::vector<Camera*> cameras;
		Camera* active;
		std::vector<Camera*> afterEachCycle;
	} cases[] = {
	    {"three, the second active", {&a, &b, &c}, &b, {&c, &a, &b}},
	    {"one that is active", {&a}, &a, {&a, &a}},
	    {"none", {}, nullptr, {nullptr}},
	    {"none listed, one active", {}, &a, {&a}},
	    {"listed, none active", {&a, &b}, nullptr, {nullptr, nullptr}},
	    {"the active one is not listed", {&a, &b}, &outsider, {&outsider}},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(row.name);
		// Each row gets a new scene, so no active camera carries over from the row before.
		Scene scene(nullptr);
		scene.cameras = row.cameras;
		scene.activeCamera = row.active;
		for (Camera* expected : row.afterEachCycle) {
			EXPECT_EQ(scene.cycleCamera(), expected);
			EXPECT_EQ(scene.activeCamera, expected);
		}
		EXPECT_EQ(scene.cameras, row.cameras) << "the list itself does not change";
	}
}
