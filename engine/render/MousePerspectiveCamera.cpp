/*
 * Gives each such camera its own controller, added below its child transform.
 */
#include "render/MousePerspectiveCamera.h"

#include "core/Transform.h"
#include "render/CameraController.h"

MousePerspectiveCamera::MousePerspectiveCamera() : controller(new CameraController(this)) {
	childTransform->addChild(controller, true);
}
