#include "shader/UniformNameTables.h"

std::string lightUniformNames[lightSlotCount][LightUniformCount];
std::string materialUniformNames[materialSlotCount][MaterialUniformCount];

namespace {
const char *const lightArrayName = "lights";
const char *const materialArrayName = "materials";
} // namespace

bool initUniformNameTables() {
	static const char *const lightSuffixes[LightUniformCount] = {
	    ".type",        ".position", ".intensities", ".ambientCoefficient",
	    ".attenuation", ".cutoff",   ".coneAngle",   ".coneDirection"};
	static const char *const materialSuffixes[MaterialUniformCount] = {".shininess", ".specularColor"};

	for (int i = 0; i < lightSlotCount; ++i) {
		std::string prefix = std::string(lightArrayName) + "[" + std::to_string(i) + "]";
		for (int k = 0; k < LightUniformCount; ++k) {
			lightUniformNames[i][k] = prefix + lightSuffixes[k];
		}
	}
	for (int i = 0; i < materialSlotCount; ++i) {
		std::string prefix = std::string(materialArrayName) + "[" + std::to_string(i) + "]";
		for (int k = 0; k < MaterialUniformCount; ++k) {
			materialUniformNames[i][k] = prefix + materialSuffixes[k];
		}
	}
	return true;
}
