#include "render/OrthographicCamera.h"

#include <glm/gtc/matrix_transform.hpp>

OrthographicCamera::OrthographicCamera(float left, float right, float bottom, float top, float nearClip, float farClip)
    : left(left), top(top), bottom(bottom), right(right) {
	this->nearClip = nearClip;
	this->farClip = farClip;
	yaw = -90.f;
	update(nullptr);
}

glm::mat4 OrthographicCamera::getProjectionMatrix(glm::vec2) {
	// Looking along +Z puts the right vector on -X: the horizontal bounds are negated to match.
	return glm::ortho(-left, separatedBound(-left, -right), bottom, separatedBound(bottom, top), nearClip,
	                  separatedBound(nearClip, farClip));
}
