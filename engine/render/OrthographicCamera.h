#pragma once
// OrthographicCamera: a camera that projects the box between its left, right, bottom and top
// bounds, looking along +Z (yaw -90) so that world x = left lands on the viewport's left edge.
// Used by screen-space drawing (UI layers, splash scenes, rendering into textures).

#include "render/Camera.h"

class OrthographicCamera : public Camera {
public:
	float left;
	float top;
	float bottom;
	float right;

	// Runs one update at once, so the vectors and the orientation are valid before any tick.
	OrthographicCamera(float left, float right, float bottom, float top, float nearClip, float farClip);

	// The box, whatever the viewport's size; a box or clip range of no extent is taken as one
	// unit wide.
	glm::mat4 getProjectionMatrix(glm::vec2 screenSize) override;
};
