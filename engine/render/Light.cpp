/*
 * Tracks the light's world position for the shaders and raises lightDirty when that position moves
 * or the GL context goes.
 */
#include "render/Light.h"

#include "core/Transform.h"

Light::Light(int type, glm::vec3 intensities, float ambientCoefficient, float attenuation, float cutoff,
             float coneAngle, glm::vec3 coneDirection)
    : type(type), intensities(intensities), ambientCoefficient(ambientCoefficient), attenuation(attenuation),
      cutoff(cutoff), coneAngle(coneAngle), coneDirection(coneDirection) {
	// Taken at construction, so the first update sees a move only if the light is moved before
	// then.
	lastWorldPos = getWorldPos(0);
}

void Light::update(Step* step) {
	glm::vec3 p = getWorldPos(0);
	// Written as negated equalities so that a NaN coordinate also counts as a move.
	if (!(p.x == lastWorldPos.x) || !(p.y == lastWorldPos.y) || !(p.z == lastWorldPos.z)) {
		lastWorldPos = p;
		lightDirty = true;
	}
	if (updateChildren) {
		childTransform->update(step);
	}
}

void Light::unload() {
	lightDirty = true;
}
