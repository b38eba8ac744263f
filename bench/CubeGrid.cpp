/*
 * Derives each cube's place, size and turn from its index alone. side is the ceiling of the square
 * root of count, and cubes fill rows of that length centred on the origin in the z = 0 plane. The
 * grid spans about 30 units whatever the count.
 */
#include "CubeGrid.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

CubeGrid::CubeGrid(int count)
    : count(count), side(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))))),
      spacing(30.f / static_cast<float>(side)) {}

glm::vec3 CubeGrid::position(int i) const {
	// With side 3, middle is 1, so column 0 sits at -spacing and column 2 at +spacing.
	const float middle = static_cast<float>(side - 1) / 2.f;
	return glm::vec3((static_cast<float>(i % side) - middle) * spacing,
	                 (static_cast<float>(i / side) - middle) * spacing, 0.f);
}

float CubeGrid::scale() const {
	return spacing;
}

bool CubeGrid::moves(int i) {
	return i % 4 == 0;
}

glm::quat CubeGrid::orientation(int i, int frame) const {
	// Base angles step by 0.05 over seven values; moving cubes add 0.02 radians per frame about
	// one fixed tilted axis.
	float angle = 0.6f + 0.05f * static_cast<float>(i % 7);
	if (moves(i)) {
		angle += 0.02f * static_cast<float>(frame);
	}
	return glm::angleAxis(angle, glm::normalize(glm::vec3(1.f, 1.f, 0.25f)));
}

glm::mat4 CubeGrid::modelMatrix(int i, int frame) const {
	const glm::mat4 translation = glm::translate(glm::mat4(1.f), position(i));
	const glm::mat4 orientationMatrix = glm::mat4_cast(orientation(i, frame));
	const glm::mat4 scaleMatrix = glm::scale(glm::mat4(1.f), glm::vec3(scale()));
	return translation * (orientationMatrix * scaleMatrix);
}
