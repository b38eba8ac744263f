/*
 * Hands back the matrices given at construction; the screen size is ignored.
 */
#include "BenchCamera.h"

BenchCamera::BenchCamera(glm::mat4 view, glm::mat4 projection) : view(view), projection(projection) {}

glm::mat4 BenchCamera::getViewMatrix() {
	return view;
}

glm::mat4 BenchCamera::getProjectionMatrix(glm::vec2) {
	return projection;
}
