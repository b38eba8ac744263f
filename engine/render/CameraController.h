#pragma once
// CameraController: lets the player fly a camera. While the arrow keys are held it moves the
// camera's parent transform along the camera's forward and right vectors; mouse movement turns the
// camera by changing its yaw and pitch. Hangs in the scene graph and acts in its update.
// Depends on core (Keyboard, Mouse, Transform) and render/Camera.

#include "core/NodeChild.h"
#include "core/NodeUpdatable.h"

class Camera;
class Keyboard;
class Mouse;

class CameraController : public virtual NodeUpdatable, public virtual NodeChild {
public:
	bool movementEnabled = true;
	bool rotationEnabled = true;
	// The controlled camera; not owned.
	Camera* camera;
	// GLFW key codes.
	int upKey = 265;
	int downKey = 264;
	int leftKey = 263;
	int rightKey = 262;
	// Distance per tick while a key is held.
	float speed = 1.f;
	// Degrees per unit of mouse movement.
	float mouseSensitivity = 0.05f;
	Keyboard* keyboard;
	Mouse* mouse;
	// The mouse position at the previous update.
	double lastMouseX;
	double lastMouseY;

	explicit CameraController(Camera* camera);

	// Moves and turns the camera from this tick's input; step is not used.
	void update(Step* step) override;
};
