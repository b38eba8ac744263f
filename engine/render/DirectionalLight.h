#pragma once
// DirectionalLight: a light that shines from one direction everywhere: its position, normalised,
// is the direction towards it; no fall-off and no cone.

#include "render/Light.h"

class DirectionalLight : public Light {
public:
	DirectionalLight(glm::vec3 intensities, float ambientCoefficient);
};
