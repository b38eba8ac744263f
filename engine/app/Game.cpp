#include "app/Game.h"

#include "app/Configuration.h"
#include "app/Scene.h"
#include "app/Scene_Splash.h"
#include "app/Vesk.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/Mouse.h"
#include "core/RenderOptions.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <utility>

namespace {

const std::string splashKeyPrefix = "SCENE_SPLASH";

// The window's client size; no window counts as a window of size 0.
void windowSize(int& width, int& height) {
	width = 0;
	height = 0;
	if (vesk::window != nullptr) {
		glfwGetWindowSize(vesk::window, &width, &height);
	}
}

bool windowShouldClose() {
	return vesk::window != nullptr && glfwWindowShouldClose(vesk::window);
}

} // namespace

Game::Game(std::string firstSceneKey, Scene* firstScene, bool isRunning, Clock clock)
    : mouse(&Mouse::getInstance()), keyboard(&Keyboard::getInstance()), isRunning(isRunning), currentScene(firstScene),
      currentSceneKey(firstSceneKey), clock(clock ? std::move(clock) : Clock(glfwGetTime)) {
	fpsWindowStart = this->clock();
	scenes[firstSceneKey] = firstScene;
}

Game::~Game() {
	for (auto& entry : scenes) {
		delete entry.second;
		entry.second = nullptr;
	}
	scenes.clear();
	currentScene = nullptr;
}

void Game::init() {
	addSplashes();
	if (numSplashScenes > 0) {
		const auto last = scenes.find(splashKeyPrefix + std::to_string(numSplashScenes));
		if (last != scenes.end()) {
			if (auto* splash = dynamic_cast<Scene_Splash*>(last->second)) {
				splash->nextSceneKey = currentSceneKey;
			}
		}
		currentSceneKey = splashKeyPrefix + "1";
	}
	const auto current = scenes.find(currentSceneKey);
	currentScene = current != scenes.end() ? current->second : nullptr;
}

void Game::addSplashes() {}

void Game::addSplash(Scene_Splash* splash) {
	numSplashScenes += 1;
	const std::string key = splashKeyPrefix + std::to_string(numSplashScenes);
	if (numSplashScenes > 1) {
		const auto previous = scenes.find(splashKeyPrefix + std::to_string(numSplashScenes - 1));
		if (previous != scenes.end()) {
			if (auto* previousSplash = dynamic_cast<Scene_Splash*>(previous->second)) {
				previousSplash->nextSceneKey = key;
			}
		}
	}
	if (!scenes.emplace(key, splash).second) {
		Log::error("Scene with name\"" + key + "\" already exists, splash scene could not be inserted.");
		// The game took the splash over; one that is not kept is not kept alive either.
		delete splash;
	}
}

void Game::performGameLoop() {
	const double now = clock();
	accumulator += now - lastLoopTime;
	lastLoopTime = now;
	// The previous tick's frame duration; 0 before the first tick, so the first pass ticks.
	const double frameDuration = vesk::step.targetFrameDuration;
	if (accumulator < frameDuration) {
		return;
	}
	// One tick at most: time owed beyond it waits for the next passes.
	accumulator -= frameDuration;
	tick(now);
}

void Game::tick(double now) {
	vesk::updateStep(now);
	glfwPollEvents();
	update(&vesk::step);
	if (switchingScene) {
		// The switching tick draws nothing and leaves the input edges and the close flag alone,
		// so the new scene's first tick still sees this tick's presses and releases.
		performSwitch();
		return;
	}
	draw();
	keyboard->justPressed.clear();
	keyboard->justReleased.clear();
	mouse->justPressed.clear();
	mouse->justReleased.clear();
	mouse->scrollDelta = 0;
	isRunning = !windowShouldClose();
}

void Game::performSwitch() {
	if (deleteOldScene) {
		delete currentScene;
		currentScene = nullptr;
		scenes.erase(currentSceneKey);
	}
	currentSceneKey = newSceneKey;
	const auto next = scenes.find(currentSceneKey);
	currentScene = next != scenes.end() ? next->second : nullptr;
	switchingScene = false;
	newSceneKey = "";
}

void Game::update(Step* step) {
	if (printFPSEnabled) {
		printFPS();
	}
	if (vesk::inputActive && currentScene != nullptr) {
		currentScene->update(step);
	}
}

void Game::printFPS() {
	frames += 1;
	if (clock() - fpsWindowStart >= 1.0) {
		Log::info(std::to_string(frames) + "FPS");
		frames = 0;
		// By exactly one second: after a stall the next ticks report too, until the window has
		// caught up with the clock.
		fpsWindowStart += 1.0;
	}
}

void Game::switchScene(std::string key, bool deleteOldScene) {
	this->deleteOldScene = deleteOldScene;
	if (scenes.count(key) == 0) {
		newSceneKey = "";
		switchingScene = false;
		Log::warn("Scene \"" + key + "\" does not exist, newSceneKey is now null");
		return;
	}
	if (deleteOldScene && key == currentSceneKey) {
		// Deleting the scene that is about to become current again would leave the game on a
		// deleted scene. The request stands for staying where we are: earlier ones are cancelled.
		newSceneKey = "";
		switchingScene = false;
		Log::warn("Scene \"" + key + "\" is the current scene and cannot be deleted by switching to it; no switch");
		return;
	}
	switchingScene = true;
	newSceneKey = key;
	Log::info("newSceneKey: " + key);
}

void Game::draw(Scene* scene) {
	int width = 0;
	int height = 0;
	windowSize(width, height);
	if (width <= 0 || height <= 0) {
		Log::warn("Window size 0 -- Draw skipped");
		return;
	}
	if (scene == nullptr) {
		scene = currentScene;
	}
	MatrixStack matrixStack;
	RenderOptions renderOptions;
	if (fullWindowViewport) {
		glViewport(0, 0, width, height);
		renderOptions.viewPortX = 0;
		renderOptions.viewPortY = 0;
		renderOptions.viewPortWidth = width;
		renderOptions.viewPortHeight = height;
	}
	if (scene != nullptr) {
		renderOptions.lights = &scene->lights;
		scene->render(&matrixStack, &renderOptions);
	}
	glfwSwapBuffers(vesk::window);
}

void Game::load() {
	for (auto& entry : scenes) {
		if (entry.second != nullptr) {
			entry.second->load();
		}
	}
	NodeLoadable::load();
}

void Game::unload() {
	for (auto& entry : scenes) {
		if (entry.second != nullptr) {
			entry.second->unload();
		}
	}
	NodeLoadable::unload();
}

void Game::toggleFullScreen() {}

void Game::takeScreenshot(int, int, int, int) {}

namespace vesk {

std::string getTimestamp() {
	return getTimestamp(std::time(nullptr));
}

std::string getTimestamp(std::time_t time) {
	std::tm local{};
	localtime_r(&time, &local);
	return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
	       std::to_string(local.tm_mday) + "_" + std::to_string(static_cast<long long>(time));
}

} // namespace vesk
