/*
 * Hands the intensities and ambient coefficient to Light; every other argument is fixed.
 */
#include "render/DirectionalLight.h"

DirectionalLight::DirectionalLight(glm::vec3 intensities, float ambientCoefficient)
    : Light(1, intensities, ambientCoefficient, 1.f, -1.f, 360.f, glm::vec3(0.f)) {}
