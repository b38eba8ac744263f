#pragma once
// The uniform names of the light and material slots of the composed shaders ("lights[3].cutoff"),
// built once at start-up so that uploads never assemble names per draw. The tables stay empty
// until initUniformNameTables has run.

#include "shader/ShaderVariables.h"

#include <string>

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

extern std::string lightUniformNames[GLSL_MAX_LIGHTS][LightUniformCount];
extern std::string materialUniformNames[GLSL_MAX_MATERIALS][MaterialUniformCount];

// Fills both tables from the vocabulary's array names; returns true. Called from start-up code,
// never from a static initialiser, whose order against other files' strings is not fixed.
bool initUniformNameTables();
