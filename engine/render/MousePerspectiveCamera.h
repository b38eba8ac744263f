#pragma once
// MousePerspectiveCamera: a perspective camera that carries its own CameraController, so the arrow
// keys move it and the mouse turns it. The controller hangs below the camera's child transform:
// it is updated with the camera's children and deleted with them.

#include "render/PerspectiveCamera.h"

class CameraController;

class MousePerspectiveCamera : public PerspectiveCamera {
public:
	// Owned through the child transform.
	CameraController* controller;

	MousePerspectiveCamera();
};
