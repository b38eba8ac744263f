/*
 * Moves and turns a camera from input each tick: held arrow keys translate the camera's first
 * parent transform along the camera's rotated forward and right vectors, and mouse motion since
 * the previous update changes the camera's yaw and pitch, which the camera turns into an
 * orientation in its own update.
 */
#include "render/CameraController.h"

#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/Transform.h"
#include "render/Camera.h"

#include <cfloat>
#include <cmath>

// The last mouse position starts at the current one, so the first update does not turn the camera.
CameraController::CameraController(Camera* camera)
    : camera(camera), keyboard(&Keyboard::getInstance()), mouse(&Mouse::getInstance()), lastMouseX(mouse->x),
      lastMouseY(mouse->y) {}

void CameraController::update(Step*) {
	if (camera == nullptr) {
		return;
	}
	if (movementEnabled) {
		Transform* t = camera->firstParent();
		if (t != nullptr) {
			// Independent tests: opposite keys held together cancel out.
			if (keyboard->keyDown(upKey)) {
				t->translate(speed * camera->forwardVectorRotated);
			}
			if (keyboard->keyDown(downKey)) {
				t->translate(-speed * camera->forwardVectorRotated);
			}
			if (keyboard->keyDown(leftKey)) {
				t->translate(-speed * camera->rightVectorRotated);
			}
			if (keyboard->keyDown(rightKey)) {
				t->translate(speed * camera->rightVectorRotated);
			}
		}
	}
	if (rotationEnabled) {
		double x = mouse->x;
		double y = mouse->y;
		// Moving right turns right (lower yaw); moving up looks up. y counts up from the bottom.
		if (std::abs(x - lastMouseX) > FLT_EPSILON) {
			// With sensitivity 0.05, moving the mouse 20 units right lowers yaw by 1 degree.
			camera->yaw = static_cast<float>(camera->yaw - (x - lastMouseX) * mouseSensitivity);
		}
		if (std::abs(y - lastMouseY) > FLT_EPSILON) {
			camera->pitch = static_cast<float>(camera->pitch + (y - lastMouseY) * mouseSensitivity);
		}
		// The last position is refreshed only while rotation is on, so movement made while it was
		// off is applied at once when it is turned back on.
		lastMouseX = x;
		lastMouseY = y;
	}
}
