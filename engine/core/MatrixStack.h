#pragma once
// MatrixStack: the matrices of one render pass: the camera's view and projection, the current
// model matrix with a stack of saved ones, and lazily cached products. Not a node.

#include <glm/mat4x4.hpp>

#include <vector>

class MatrixStack {
public:
	glm::mat4 viewMatrix{1.f};
	glm::mat4 projectionMatrix{1.f};
	glm::mat4 modelViewProjection{1.f};
	bool mvpDirty = false;
	glm::mat4 viewProjection{1.f};
	bool vpDirty = false;
	glm::mat4 currentModelMatrix{1.f};
	std::vector<glm::mat4> savedMatrices;

	MatrixStack();

	void pushMatrix();
	// Restores the last saved model matrix; an empty stack gives the identity.
	void popMatrix();
	// currentModelMatrix = currentModelMatrix * m (m applies first to a point).
	void applyMatrix(const glm::mat4& m);
	// projection * view * model, recomputed only when marked stale.
	const glm::mat4* getModelViewProjection();
	// Assigns the view and projection matrices of a pass and marks both products stale.
	void setCamera(const glm::mat4& view, const glm::mat4& projection);
	// Sets the model matrix to the identity at the root of a pass.
	void resetCurrentMatrix();
	// Back to the state of a new stack, keeping the room of the saved-matrix list, so that a stack
	// used for every frame allocates nothing once it has held its deepest tree.
	void reset();
};
