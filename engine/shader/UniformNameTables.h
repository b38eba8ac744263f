#pragma once
// The uniform names of the light and material slots of the composed shaders ("lights[3].cutoff"),
// built once at start-up so that uploads never assemble names per draw. The tables stay empty
// until initUniformNameTables has run.

#include <string>

// Slots of the GLSL arrays "lights" and "materials" in every composed shader.
constexpr int lightSlotCount = 32;
constexpr int materialSlotCount = 5;

// Columns of a row of lightUniformNames, in table order.
enum LightUniform {
	LightUniformType,
	LightUniformPosition,
	LightUniformIntensities,
	LightUniformAmbientCoefficient,
	LightUniformAttenuation,
	LightUniformCutoff,
	LightUniformConeAngle,
	LightUniformConeDirection,
	LightUniformCount
};

// Columns of a row of materialUniformNames.
enum MaterialUniform { MaterialUniformShininess, MaterialUniformSpecularColor, MaterialUniformCount };

extern std::string lightUniformNames[lightSlotCount][LightUniformCount];
extern std::string materialUniformNames[materialSlotCount][MaterialUniformCount];

// Fills both tables; returns true. Called from start-up code, after every static string of the
// shader vocabulary exists, never from a static initialiser.
bool initUniformNameTables();
