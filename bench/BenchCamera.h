#pragma once
// BenchCamera: a camera with a fixed view and projection, so that the engine side and the plain
// loop see the cubes through the same matrices.

#include "render/Camera.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

class BenchCamera : public Camera {
public:
	glm::mat4 view;
	glm::mat4 projection;

	BenchCamera(glm::mat4 view, glm::mat4 projection);

	glm::mat4 getViewMatrix() override;
	glm::mat4 getProjectionMatrix(glm::vec2 screenSize) override;
};
