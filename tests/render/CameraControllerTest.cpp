#include "render/CameraController.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/Transform.h"
#include "render/MousePerspectiveCamera.h"

#include "support/LogCapture.h"

#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <initializer_list>

namespace {

void expectVecNear(glm::vec3 actual, glm::vec3 expected) {
	EXPECT_NEAR(actual.x, expected.x, 1e-4f) << glm::to_string(actual);
	EXPECT_NEAR(actual.y, expected.y, 1e-4f) << glm::to_string(actual);
	EXPECT_NEAR(actual.z, expected.z, 1e-4f) << glm::to_string(actual);
}

// Gives each test a quiet keyboard and a mouse at (100, 100), and leaves them so.
class CameraControllerTest : public testing::Test {
protected:
	Keyboard& keyboard = Keyboard::getInstance();
	Mouse& mouse = Mouse::getInstance();

	void SetUp() override { reset(); }
	void TearDown() override { reset(); }

	void reset() {
		keyboard.pressed.clear();
		keyboard.justPressed.clear();
		keyboard.justReleased.clear();
		mouse.x = 100.0;
		mouse.y = 100.0;
	}

	void hold(std::initializer_list<int> keys) {
		for (int key : keys) {
			keyboard.pressed[key] = key;
		}
	}
};

// A camera looking along -Z (yaw 90), so its forward vector is (0, 0, -1) and its right vector
// (1, 0, 0), held by a transform that the controller moves.
struct FlyingCamera {
	Transform root;
	PerspectiveCamera* camera = new PerspectiveCamera();
	Transform* holder;
	CameraController controller{camera};
	FlyingCamera() {
		camera->interpolation = 1.f;
		camera->yaw = 90.f;
		holder = root.addChild(camera, true);
		camera->update(nullptr);
	}
};

} // namespace

TEST_F(CameraControllerTest, ArrowKeysMoveTheHoldingTransformAlongTheCameraVectors) {
	struct Case {
		const char* what;
		std::initializer_list<int> keys;
		glm::vec3 moved;
	};
	// Speed 2 per tick.
	const Case cases[] = {
	    {"nothing held", {}, {0, 0, 0}},
	    {"up", {GLFW_KEY_UP}, {0, 0, -2}},
	    {"down", {GLFW_KEY_DOWN}, {0, 0, 2}},
	    {"left", {GLFW_KEY_LEFT}, {-2, 0, 0}},
	    {"right", {GLFW_KEY_RIGHT}, {2, 0, 0}},
	    {"up and down cancel", {GLFW_KEY_UP, GLFW_KEY_DOWN}, {0, 0, 0}},
	    {"all four cancel", {GLFW_KEY_UP, GLFW_KEY_DOWN, GLFW_KEY_LEFT, GLFW_KEY_RIGHT}, {0, 0, 0}},
	    {"up and right", {GLFW_KEY_UP, GLFW_KEY_RIGHT}, {2, 0, -2}},
	    {"other keys", {GLFW_KEY_W, GLFW_KEY_D}, {0, 0, 0}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		reset();
		hold(c.keys);
		FlyingCamera flying;
		flying.holder->translate(1.f, 2.f, 3.f);
		flying.controller.speed = 2.f;
		flying.controller.update(nullptr);
		expectVecNear(flying.holder->translationVector, glm::vec3(1, 2, 3) + c.moved);
		EXPECT_EQ(flying.camera->yaw, 90.f);
		EXPECT_EQ(flying.camera->pitch, 0.f);
	}

	// A key pressed in this very tick counts as held; movement can be switched off.
	reset();
	keyboard.justPressed[GLFW_KEY_UP] = GLFW_KEY_UP;
	FlyingCamera flying;
	flying.controller.update(nullptr);
	expectVecNear(flying.holder->translationVector, {0, 0, -1});
	flying.controller.movementEnabled = false;
	flying.controller.update(nullptr);
	expectVecNear(flying.holder->translationVector, {0, 0, -1});
}

TEST_F(CameraControllerTest, MouseMovementTurnsTheCamera) {
	struct Case {
		double dx, dy;
		float yaw, pitch;
	};
	// 0.05 degrees per unit: 20 units right lower the yaw by 1, 20 units up raise the pitch by 1.
	const Case cases[] = {
	    {0, 0, 90.f, 0.f},  {20, 0, 89.f, 0.f},   {-20, 0, 91.f, 0.f},
	    {0, 20, 90.f, 1.f}, {0, -40, 90.f, -2.f}, {10, 10, 89.5f, 0.5f},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
		reset();
		FlyingCamera flying;
		mouse.x += c.dx;
		mouse.y += c.dy;
		flying.controller.update(nullptr);
		EXPECT_FLOAT_EQ(flying.camera->yaw, c.yaw);
		EXPECT_FLOAT_EQ(flying.camera->pitch, c.pitch);
		EXPECT_EQ(flying.controller.lastMouseX, mouse.x);
		EXPECT_EQ(flying.controller.lastMouseY, mouse.y);
		// The mouse standing still turns nothing more.
		flying.controller.update(nullptr);
		EXPECT_FLOAT_EQ(flying.camera->yaw, c.yaw);
		EXPECT_FLOAT_EQ(flying.camera->pitch, c.pitch);
	}
}

TEST_F(CameraControllerTest, DisabledRotationIgnoresTheMouseAndKeepsTheLastPosition) {
	FlyingCamera flying;
	flying.controller.rotationEnabled = false;
	mouse.x = 140.0;
	mouse.y = 80.0;
	flying.controller.update(nullptr);
	EXPECT_EQ(flying.camera->yaw, 90.f);
	EXPECT_EQ(flying.camera->pitch, 0.f);
	EXPECT_EQ(flying.controller.lastMouseX, 100.0);
	EXPECT_EQ(flying.controller.lastMouseY, 100.0);
	// Turned back on, the movement made meanwhile counts from the last position it saw.
	flying.controller.rotationEnabled = true;
	flying.controller.update(nullptr);
	EXPECT_FLOAT_EQ(flying.camera->yaw, 88.f);
	EXPECT_FLOAT_EQ(flying.camera->pitch, -1.f);
}

TEST_F(CameraControllerTest, CameraWithoutParentTurnsButDoesNotMove) {
	PerspectiveCamera camera;
	CameraController controller(&camera);
	hold({GLFW_KEY_UP});
	mouse.x = 120.0;
	LogCapture log;
	controller.update(nullptr);
	EXPECT_TRUE(log.hasWarning("The list of parents was empty - Return nullptr"));
	EXPECT_FLOAT_EQ(camera.yaw, -1.f);

	CameraController idle(nullptr);
	idle.update(nullptr);
}

TEST_F(CameraControllerTest, MousePerspectiveCameraCarriesItsController) {
	Transform root;
	auto* camera = new MousePerspectiveCamera();
	Transform* holder = root.addChild(camera, true);
	ASSERT_NE(camera->controller, nullptr);
	EXPECT_EQ(camera->controller->camera, camera);
	// The controller hangs in a transform of its own below the camera's child transform.
	Transform* wrapper = camera->controller->firstParent();
	ASSERT_NE(wrapper, nullptr);
	EXPECT_TRUE(camera->childTransform->hasChild(wrapper));

	camera->interpolation = 1.f;
	hold({GLFW_KEY_UP});
	mouse.x = 120.0;
	// A tick of the scene: the camera updates, then its children, the controller among them.
	root.update(nullptr);
	expectVecNear(holder->translationVector, {1, 0, 0});
	EXPECT_FLOAT_EQ(camera->yaw, -1.f);
}
