#include "app/Scene.h"

#include "app/Game.h"
#include "app/Vesk.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/Mouse.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>

Scene::Scene(Game* game) : game(game), mouse(&Mouse::getInstance()), keyboard(&Keyboard::getInstance()) {}

void Scene::update(Step* step) {
	if (keyboard->keyJustDown(GLFW_KEY_F12)) {
		int width = 0;
		int height = 0;
		glfwGetWindowSize(vesk::window, &width, &height);
		Game::takeScreenshot(0, 0, width, height);
	}
	Entity::update(step);
}

void Scene::render(MatrixStack* stack, RenderOptions* options) {
	if (!visible) {
		return;
	}
	if (options->depthEnabled) {
		glEnable(GL_DEPTH_TEST);
		glDepthFunc(GL_LEQUAL);
	} else {
		glDisable(GL_DEPTH_TEST);
	}
	if (options->alphaEnabled) {
		glEnable(GL_ALPHA_TEST);
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glBlendEquation(GL_FUNC_ADD);
	} else {
		// Blending keeps whatever state it had.
		glDisable(GL_ALPHA_TEST);
	}
	options->lights = &lights;

	stack->pushMatrix();
	stack->resetCurrentMatrix();
	if (activeCamera == nullptr) {
		Log::warn("No active camera; scene cannot be rendered.");
	}
	childTransform->render(stack, options);
	stack->popMatrix();
}

Camera* Scene::cycleCamera() {
	if (cameras.empty()) {
		return activeCamera;
	}
	if (activeCamera == cameras.back()) {
		activeCamera = cameras.front();
		return activeCamera;
	}
	const auto found = std::find(cameras.begin(), cameras.end(), activeCamera);
	if (found != cameras.end()) {
		activeCamera = *(found + 1);
	}
	return activeCamera;
}
