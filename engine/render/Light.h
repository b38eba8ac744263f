#pragma once
// Light: a light source in the scene graph. Carries the parameters that the lit shaders receive
// and tracks its world position; lightDirty tells the shaders to upload it again. The scene clears
// the flag after drawing. Depends on core (Entity).

#include "core/Entity.h"

#include <glm/vec3.hpp>

class Light : public Entity {
public:
	// World position at the last update; the shaders receive it as the light's position.
	glm::vec3 lastWorldPos{0.f, 0.f, 0.f};
	// The shaders must upload this light again. Set on creation, on movement and by unload;
	// whoever changes a parameter below sets it when the change must reach the shaders.
	bool lightDirty = true;
	// 1: directional (the position, normalised, is the direction towards the light); any other
	// value: a point light restricted to its cone.
	int type;
	// Red, green and blue intensity.
	glm::vec3 intensities;
	// Fraction of the intensities added as ambient light.
	float ambientCoefficient;
	// Directional: a constant factor; point: the coefficient of the fall-off with distance.
	float attenuation;
	// A positive value fades a point light to zero at that distance; otherwise no range limit.
	float cutoff;
	// Half-angle of the cone in degrees; 180 or more lets every direction through.
	float coneAngle;
	glm::vec3 coneDirection;

	Light(int type, glm::vec3 intensities, float ambientCoefficient, float attenuation, float cutoff, float coneAngle,
	      glm::vec3 coneDirection);

	// Marks the light dirty when its world position changed since the last update.
	void update(Step* step) override;
	// The uniforms live in shader programs that go with the GL context: upload again after it
	// comes back. Nothing else is unloaded.
	void unload() override;
};
