#pragma once
// CubeGrid: where the benchmark's N cubes stand and how they move, shared by the engine side and
// the plain loop so that both compute the same matrices from the same numbers. The cubes fill a
// square grid facing the camera; every fourth one turns a little further each frame.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

struct CubeGrid {
	int count;
	int side;
	float spacing;

	explicit CubeGrid(int count);

	glm::vec3 position(int i) const;
	// The cube's edge is 0.8 before this scale.
	float scale() const;
	// Whether cube i turns from frame to frame.
	static bool moves(int i);
	glm::quat orientation(int i, int frame) const;
	// Translation, then orientation, then scale, multiplied in the order a Transform does.
	glm::mat4 modelMatrix(int i, int frame) const;
};
