/*
 * Projects for the viewport's aspect ratio and moves the child transform's orientation toward each
 * requested one, starting from the orientation it held before the current update.
 */
#include "render/PerspectiveCamera.h"

#include "core/EngineState.h"
#include "core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

PerspectiveCamera::PerspectiveCamera() = default;

glm::mat4 PerspectiveCamera::getProjectionMatrix(glm::vec2 screenSize) {
	float aspect = screenSize.x > 0.f && screenSize.y > 0.f ? screenSize.x / screenSize.y : 1.f;
	return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, separatedBound(nearClip, farClip));
}

void PerspectiveCamera::setOrientation(glm::quat target) {
	glm::quat result;
	if (interpolation == 0.f) {
		result = lastOrientation;
	} else if (interpolation == 1.f) {
		result = target;
	} else {
		// The fraction is scaled by the delta-time correction: 0.15 at a correction of 2 moves 0.3
		// of the way.
		float a = static_cast<float>(interpolation * vesk::deltaTimeCorrection);
		result = glm::slerp(lastOrientation, target, a);
	}
	childTransform->setOrientation(result);
}

void PerspectiveCamera::update(Step* step) {
	// Taken before Camera::update, so it holds the orientation from before this update.
	lastOrientation = childTransform->orientation;
	Camera::update(step);
}
