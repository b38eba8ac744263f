/*
 * Implements the camera's view, projection use and orientation. update builds the orientation from
 * yaw, pitch and roll, rotates the local vectors by the orientation the transform really holds,
 * and refreshes the position and the spot looked at; getViewMatrix reads those values.
 */
#include "render/Camera.h"

#include "core/Transform.h"

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

Camera::Camera() = default;

glm::mat4 Camera::getViewMatrix() {
	return glm::lookAt(position, lookAtSpot + lookAtOffset, upVectorRotated);
}

glm::vec3 Camera::worldToScreen(glm::vec3 worldPoint, unsigned screenWidth, unsigned screenHeight) {
	float w = static_cast<float>(screenWidth);
	float h = static_cast<float>(screenHeight);
	glm::vec4 c = getProjectionMatrix(glm::vec2(w, h)) * getViewMatrix() * glm::vec4(worldPoint, 1.f);
	// Normalised device x and y of -1..1 become pixels: on an 800-wide screen, c.x / c.w = 0.5
	// gives (1.5) * 400 = 600.
	return glm::vec3((c.x / c.w + 1.f) * w * 0.5f, (c.y / c.w + 1.f) * h * 0.5f, c.z);
}

glm::vec3 Camera::screenToWorld(glm::vec3 screenPoint, glm::vec2 screenSize) {
	// Fractions 0..1 become -1..1 device coordinates: 0.25 gives -0.5.
	glm::vec3 n = (glm::clamp(screenPoint, 0.f, 1.f) - 0.5f) * 2.f;
	glm::vec4 v = glm::inverse(getProjectionMatrix(screenSize) * getViewMatrix()) * glm::vec4(n, 1.f);
	// The inverse view-projection leaves a homogeneous point, so dividing by w gives world
	// coordinates.
	return glm::vec3(v) / v.w;
}

void Camera::setOrientation(glm::quat orientation) {
	childTransform->setOrientation(orientation);
}

void Camera::rotateVectors(glm::quat orientation) {
	forwardVectorRotated = orientation * forwardVectorLocal;
	rightVectorRotated = orientation * rightVectorLocal;
	upVectorRotated = orientation * upVectorLocal;
}

glm::quat Camera::targetOrientation() const {
	glm::quat q(1.f, 0.f, 0.f, 0.f);
	// The rotations are composed in this order, so yaw acts about the untouched up axis.
	q = glm::rotate(q, glm::radians(yaw), upVectorLocal);
	q = glm::rotate(q, glm::radians(pitch), rightVectorLocal);
	q = glm::rotate(q, glm::radians(roll), forwardVectorLocal);
	return q;
}

float Camera::separatedBound(float first, float second) {
	// For first = second = 5 this returns 6; unequal bounds pass through unchanged.
	return second == first ? first + 1.f : second;
}

void Camera::update(Step* step) {
	setOrientation(targetOrientation());
	// The vectors follow the orientation the transform really took, which a smoothing camera
	// only approaches.
	rotateVectors(childTransform->orientation);
	position = childTransform->getWorldPos(0);
	lookAtSpot = position + forwardVectorRotated;
	if (updateChildren) {
		childTransform->update(step);
	}
}
