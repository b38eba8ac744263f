#pragma once
// PerspectiveCamera: a camera with a perspective projection that turns smoothly towards the
// orientation its angles ask for, a fraction of the remaining turn per tick.
// Reads vesk::deltaTimeCorrection, so the turn keeps its pace when ticks run late.

#include "render/Camera.h"

class PerspectiveCamera : public Camera {
public:
	// Fraction of the remaining turn taken per tick at the nominal frame rate: 0 never turns,
	// 1 turns at once.
	float interpolation = 0.15f;
	// The orientation before the current update.
	glm::quat lastOrientation{1.f, 0.f, 0.f, 0.f};

	PerspectiveCamera();

	// A square-pixel perspective of fieldOfView for the viewport's aspect ratio; a viewport with
	// no area (a minimised window) is taken as square.
	glm::mat4 getProjectionMatrix(glm::vec2 screenSize) override;
	void setOrientation(glm::quat orientation) override;
	void update(Step* step) override;
};
