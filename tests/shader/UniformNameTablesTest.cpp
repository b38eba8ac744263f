/*
 * Checks that initUniformNameTables fills the per-slot light and material tables with
 * "lights[i].member" and "materials[i].member" names. It also checks that every name across both
 * tables is distinct and that a second fill keeps the names as they were.
 */
#include "shader/UniformNameTables.h"

#include <gtest/gtest.h>

#include <set>

TEST(UniformNameTables, HoldEveryLightAndMaterialSlotName) {
	// The lookups below only mean something once filling has reported success, so the test stops
	// here otherwise.
	ASSERT_TRUE(initUniformNameTables());
	struct Case {
		const std::string& actual;
		const char* expected;
	};
	// The samples include one- and two-digit indices and the highest slots used, where wrong index
	// formatting would show.
	const Case cases[] = {
	    {lightUniformNames[0][LightUniformType], "lights[0].type"},
	    {lightUniformNames[0][LightUniformPosition], "lights[0].position"},
	    {lightUniformNames[1][LightUniformIntensities], "lights[1].intensities"},
	    {lightUniformNames[9][LightUniformAmbientCoefficient], "lights[9].ambientCoefficient"},
	    {lightUniformNames[10][LightUniformAttenuation], "lights[10].attenuation"},
	    {lightUniformNames[17][LightUniformCutoff], "lights[17].cutoff"},
	    {lightUniformNames[30][LightUniformConeAngle], "lights[30].coneAngle"},
	    {lightUniformNames[31][LightUniformConeDirection], "lights[31].coneDirection"},
	    {materialUniformNames[0][MaterialUniformShininess], "materials[0].shininess"},
	    {materialUniformNames[4][MaterialUniformSpecularColor], "materials[4].specularColor"},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(c.actual, c.expected);
	}

	// A set drops repeats, so its size reaches the table total only when no two entries share a
	// name; unfilled or duplicated entries would collapse.
	std::set<std::string> distinct;
	for (auto& row : lightUniformNames) {
		distinct.insert(std::begin(row), std::end(row));
	}
	for (auto& row : materialUniformNames) {
		distinct.insert(std::begin(row), std::end(row));
	}
	EXPECT_EQ(distinct.size(), size_t(GLSL_MAX_LIGHTS * LightUniformCount + GLSL_MAX_MATERIALS * MaterialUniformCount));

	// Filling again at a later start-up (a test, a restart of the engine) changes nothing.
	initUniformNameTables();
	// Only the unchanged name is checked after the second call, not its return value.
	EXPECT_EQ(lightUniformNames[31][LightUniformConeDirection], "lights[31].coneDirection");
}
