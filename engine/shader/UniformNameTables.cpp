/*
 * Fills both tables once by joining each array name, the slot index in brackets and a field
 * suffix. The suffix lists must keep the order of their enums, because the enum value is the
 * column index.
 */
#include "shader/UniformNameTables.h"

std::string lightUniformNames[GLSL_MAX_LIGHTS][LightUniformCount];
std::string materialUniformNames[GLSL_MAX_MATERIALS][MaterialUniformCount];

bool initUniformNameTables() {
	static const char* const lightSuffixes[LightUniformCount] = {
	    ".type",        ".position", ".intensities", ".ambientCoefficient",
	    ".attenuation", ".cutoff",   ".coneAngle",   ".coneDirection"};
	static const char* const materialSuffixes[MaterialUniformCount] = {".shininess", ".specularColor"};

	for (int i = 0; i < GLSL_MAX_LIGHTS; ++i) {
		std::string prefix = GLSL_LIGHTS + "[" + std::to_string(i) + "]";
		for (int k = 0; k < LightUniformCount; ++k) {
			lightUniformNames[i][k] = prefix + lightSuffixes[k];
		}
	}
	for (int i = 0; i < GLSL_MAX_MATERIALS; ++i) {
		std::string prefix = GLSL_MATERIALS + "[" + std::to_string(i) + "]";
		for (int k = 0; k < MaterialUniformCount; ++k) {
			materialUniformNames[i][k] = prefix + materialSuffixes[k];
		}
	}
	return true;
}
