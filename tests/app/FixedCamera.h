#pragma once
// FixedCamera: a camera with given view and projection matrices that records the screen size it
// was last asked about.

#include "render/Camera.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

class FixedCamera : public Camera {
public:
	glm::mat4 view;
	glm::mat4 projection;
	glm::vec2 lastScreenSize{-1.f, -1.f};

	explicit FixedCamera(glm::mat4 view = glm::mat4(1.f), glm::mat4 projection = glm::mat4(1.f))
	    : view(view), projection(projection) {}

	glm::mat4 getViewMatrix() override { return view; }
	glm::mat4 getProjectionMatrix(glm::vec2 screenSize) override {
		lastScreenSize = screenSize;
		return projection;
	}
};
