/*
 * Checks DirectionalLight's defaults and its lightDirty flag. The flag is set by update when the
 * light's world position differs from lastWorldPos, and after unload; it stays clear when nothing
 * has moved.
 */
#include "core/Transform.h"
#include "render/DirectionalLight.h"

#include <gtest/gtest.h>

TEST(Light, DirectionalLightShinesFromEverywhereAndStartsDirty) {
	DirectionalLight light(glm::vec3(1.f, 0.5f, 0.25f), 0.1f);
	EXPECT_EQ(light.type, 1);
	EXPECT_EQ(light.intensities, glm::vec3(1.f, 0.5f, 0.25f));
	EXPECT_FLOAT_EQ(light.ambientCoefficient, 0.1f);
	EXPECT_EQ(light.attenuation, 1.f);
	EXPECT_EQ(light.cutoff, -1.f);
	EXPECT_EQ(light.coneAngle, 360.f);
	EXPECT_EQ(light.coneDirection, glm::vec3(0.f));
	EXPECT_EQ(light.lastWorldPos, glm::vec3(0.f));
	EXPECT_TRUE(light.lightDirty);
}

TEST(Light, BecomesDirtyOnlyWhenItMoves) {
	Transform root;
	auto* light = new DirectionalLight(glm::vec3(1.f), 0.1f);
	Transform* holder = root.addChild(light, true);
	holder->translate(1.f, 1.f, 1.f);
	// Cleared by hand so that only the next update can set it.
	light->lightDirty = false;

	// The first update finds the world position (1, 1, 1) different from lastWorldPos at the
	// origin, records it and sets the flag.
	light->update(nullptr);
	EXPECT_EQ(light->lastWorldPos, glm::vec3(1.f, 1.f, 1.f));
	EXPECT_TRUE(light->lightDirty);

	// The scene clears the flag after drawing; standing still keeps it clear.
	light->lightDirty = false;
	root.update(nullptr);
	light->update(nullptr);
	EXPECT_FALSE(light->lightDirty);

	// Moving the holder's parent moves the light too.
	root.translate(0.f, 2.f, 0.f);
	// Root moved by (0, 2, 0) gives a world position of (1, 1, 1) + (0, 2, 0) = (1, 3, 1).
	light->update(nullptr);
	EXPECT_EQ(light->lastWorldPos, glm::vec3(1.f, 3.f, 1.f));
	EXPECT_TRUE(light->lightDirty);

	// A light created below a moved transform starts where it stands.
	Light placed(2, glm::vec3(1.f), 0.f, 0.5f, 10.f, 45.f, glm::vec3(0.f, -1.f, 0.f));
	EXPECT_EQ(placed.lastWorldPos, glm::vec3(0.f));
}

TEST(Light, UnloadAndLoadLeaveItDirtyForTheNewContext) {
	DirectionalLight light(glm::vec3(1.f), 0.1f);
	light.load();
	light.lightDirty = false;
	// Unloading sets the flag and loading keeps it set, so the light is written again after a
	// reload.
	light.unload();
	EXPECT_TRUE(light.lightDirty);
	light.load();
	EXPECT_TRUE(light.lightDirty);
}
