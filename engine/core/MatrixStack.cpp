/*
 * Keeps the model-matrix stack and caches projection * view * model behind two stale flags.
 * setCamera marks both products stale, while model changes mark only the final one, so the
 * view-projection product is rebuilt only after a camera change.
 */
#include "core/MatrixStack.h"

MatrixStack::MatrixStack() = default;

void MatrixStack::pushMatrix() {
	// The current matrix is unchanged, so the cached product stays valid.
	savedMatrices.push_back(currentModelMatrix);
}

void MatrixStack::popMatrix() {
	if (savedMatrices.empty()) {
		currentModelMatrix = glm::mat4(1.f);
	} else {
		currentModelMatrix = savedMatrices.back();
		savedMatrices.pop_back();
	}
	mvpDirty = true;
}

void MatrixStack::applyMatrix(const glm::mat4& m) {
	currentModelMatrix = currentModelMatrix * m;
	mvpDirty = true;
}

const glm::mat4* MatrixStack::getModelViewProjection() {
	if (mvpDirty) {
		if (vpDirty) {
			viewProjection = projectionMatrix * viewMatrix;
			vpDirty = false;
		}
		modelViewProjection = viewProjection * currentModelMatrix;
		mvpDirty = false;
	}
	// Points at a member: it stays valid while the stack lives, and its value is replaced by the
	// next recomputation.
	return &modelViewProjection;
}

void MatrixStack::setCamera(const glm::mat4& view, const glm::mat4& projection) {
	viewMatrix = view;
	projectionMatrix = projection;
	vpDirty = true;
	mvpDirty = true;
}

void MatrixStack::resetCurrentMatrix() {
	currentModelMatrix = glm::mat4(1.f);
	mvpDirty = true;
}

void MatrixStack::reset() {
	viewMatrix = projectionMatrix = modelViewProjection = viewProjection = currentModelMatrix = glm::mat4(1.f);
	// All matrices are the identity, so every cached product already matches.
	mvpDirty = vpDirty = false;
	savedMatrices.clear();
}
