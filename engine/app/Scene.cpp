#include "app/Scene.h"

#include "app/Game.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/Mouse.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "render/Light.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>

Scene::Scene(Game* game) : game(game), mouse(&Mouse::getInstance()), keyboard(&Keyboard::getInstance()) {}

void Scene::update(Step* step) {
	if (keyboard->keyJustDown(GLFW_KEY_F12)) {
		// Before this tick has drawn, the picture on screen may no longer be readable (the back
		// buffer's content is undefined after a swap, and not every driver reads the front
		// buffer): the game takes it once this tick's picture is complete.
		Game::requestScreenshot();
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
	if (activeCamera != nullptr) {
		const glm::vec2 screenSize(static_cast<float>(options->viewPortWidth),
		                           static_cast<float>(options->viewPortHeight));
		stack->setCamera(activeCamera->getViewMatrix(), activeCamera->getProjectionMatrix(screenSize));
	} else {
		// The tree is still drawn, with the matrices the stack already holds.
		Log::warn("No active camera; scene cannot be rendered.");
	}
	childTransform->render(stack, options);
	stack->popMatrix();

	// Every shader has uploaded the lights by now: once per frame is enough.
	for (Light* light : lights) {
		light->lightDirty = false;
	}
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
