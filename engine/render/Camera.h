#pragma once
// Camera: base of the cameras. An Entity placed in the scene graph: its position comes from the
// transform that holds it, its direction from pitch, yaw and roll (degrees). Gives the view and
// projection matrices of a pass and converts between world and screen positions.
// Depends on core (Entity, Transform) and glm.

#include "core/Entity.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Camera : public Entity {
public:
	glm::vec3 forwardVectorLocal{1.f, 0.f, 0.f};
	glm::vec3 forwardVectorRotated{1.f, 0.f, 0.f};
	glm::vec3 upVectorLocal{0.f, 1.f, 0.f};
	glm::vec3 upVectorRotated{0.f, 1.f, 0.f};
	glm::vec3 rightVectorLocal{0.f, 0.f, 1.f};
	glm::vec3 rightVectorRotated{0.f, 0.f, 1.f};
	// Vertical field of view in degrees; used by perspective projections only.
	float fieldOfView = 60.f;
	// Rotation about rightVectorLocal, degrees.
	float pitch = 0.f;
	// Rotation about upVectorLocal, degrees.
	float yaw = 0.f;
	// Rotation about forwardVectorLocal, degrees.
	float roll = 0.f;
	float nearClip = 1.f;
	float farClip = 100.f;
	// position + forwardVectorRotated after each update.
	glm::vec3 lookAtSpot{0.f, 0.f, 1.f};
	// World position, refreshed by each update.
	glm::vec3 position{0.f, 0.f, 0.f};
	// Added to lookAtSpot when the view matrix is built.
	glm::vec3 lookAtOffset{0.f, 0.f, 0.f};

	Camera();

	virtual glm::mat4 getViewMatrix();
	virtual glm::mat4 getProjectionMatrix(glm::vec2 screenSize) = 0;
	// Pixels from the lower left corner; z is the clip-space z, not divided by w.
	virtual glm::vec3 worldToScreen(glm::vec3 worldPoint, unsigned screenWidth, unsigned screenHeight);
	// screenPoint holds fractions of the viewport (x, y) and a depth (z), each clamped to 0..1.
	virtual glm::vec3 screenToWorld(glm::vec3 screenPoint, glm::vec2 screenSize);
	virtual void setOrientation(glm::quat orientation);
	// The rotated vectors become the local ones turned by the orientation.
	virtual void rotateVectors(glm::quat orientation);

	// Orients the child transform from the angles, then refreshes the vectors, the position and
	// the spot looked at; step may be null.
	void update(Step* step) override;

protected:
	// The orientation the angles ask for: yaw about up, then pitch about right, then roll about
	// forward.
	glm::quat targetOrientation() const;
	// The second bound of a range, moved one unit away from the first when the two coincide, so
	// that a collapsed box or clip range never makes a projection divide by zero.
	static float separatedBound(float first, float second);
};
