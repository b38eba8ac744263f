#include "app/Game.h"

#include "app/Configuration.h"
#include "app/Scene.h"
#include "app/Scene_Splash.h"
#include "app/Scene_Splash_Engine.h"
#include "app/Scene_Splash_Larkspire.h"
#include "app/Vesk.h"
#include "content/ResourceManager.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/Mouse.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/GLStateRecord.h"
#include "render/MeshInterface.h"
#include "render/ProgrammaticTexture.h"
#include "render/Shader.h"
#include "shader/ComponentShaderBase.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

bool Game::screenshotRequested = false;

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

// Reads the window's own back buffer, whatever framebuffer is bound for reading, as RGBA rows
// from the bottom up.
void readBackBuffer(int width, int height, unsigned char* pixels) {
	GLint readFramebuffer = 0;
	GLint readBuffer = 0;
	GLint packAlignment = 0;
	glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
	glGetIntegerv(GL_READ_BUFFER, &readBuffer);
	glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
	glReadBuffer(GL_BACK);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
	glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
	glReadBuffer(static_cast<GLenum>(readBuffer));
	glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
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

void Game::addSplashes() {
	addSplash(new Scene_Splash_Engine(this));
	addSplash(new Scene_Splash_Larkspire(this));
}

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
		// Events are taken on every pass, however far off the next tick is, so the window keeps
		// answering; what they change waits in Keyboard and Mouse for that tick.
		glfwPollEvents();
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
	if (!vesk::holdWindowSize(vesk::window, width, height)) {
		// Still larger than the driver draws (a window manager kept the size): presenting it would
		// make the driver write past its buffers.
		return;
	}
	if (scene == nullptr) {
		scene = currentScene;
	}
	MatrixStack& matrixStack = frameMatrices;
	matrixStack.reset();
	RenderOptions renderOptions;
	// From here to the swap the engine draws, and keeps a record of the GL state it sets; the
	// pass ends with this call, also when an exception leaves it.
	GLStateRecord::Pass pass;
	if (fullWindowViewport) {
		glViewport(0, 0, width, height);
		renderOptions.viewPortX = 0;
		renderOptions.viewPortY = 0;
		renderOptions.viewPortWidth = width;
		renderOptions.viewPortHeight = height;
	}
	if (scene != nullptr) {
		// This frame's lights reach every composed shader in the pre-pass, so each shader holds
		// them even when nothing draws with it before the scene's meshes do.
		renderOptions.lights = &scene->lights;
		for (size_t i = 0; i < Shader::liveShaders.size(); i++) {
			Shader* shader = Shader::liveShaders[i];
			if (auto* composed = dynamic_cast<ComponentShaderBase*>(shader)) {
				composed->lightsDirty = true;
			}
			if (shader->programId != -1) {
				GLStateRecord::useProgram(static_cast<GLuint>(shader->programId));
				renderOptions.shader = shader;
				shader->clean(&matrixStack, &renderOptions, nullptr);
			}
		}
		renderOptions.shader = nullptr;
		scene->render(&matrixStack, &renderOptions);
	}
	if (screenshotRequested) {
		// The frame is complete and about to be presented: the only moment at which every driver
		// holds the picture in a buffer that can be read.
		screenshotRequested = false;
		takeScreenshot(0, 0, width, height);
	}
	glfwSwapBuffers(vesk::window);
}

void Game::load() {
	// The transform indicator first (its vertex array is new after an unload, so its attributes
	// are pointed again); the resource manager's resources and the default assets last.
	if (Transform::transformShader != nullptr && Transform::transformIndicator != nullptr) {
		Transform::transformShader->load();
		Transform::transformIndicator->load();
		Transform::transformIndicator->configureDefaultVertexAttributes(Transform::transformShader);
	}
	for (auto& entry : scenes) {
		if (entry.second != nullptr) {
			entry.second->load();
		}
	}
	ResourceManager::load();
	NodeLoadable::load();
}

void Game::unload() {
	// The default assets and the resource manager's resources first; the transform indicator's
	// mesh and shader last.
	ResourceManager::unload();
	for (auto& entry : scenes) {
		if (entry.second != nullptr) {
			entry.second->unload();
		}
	}
	if (Transform::transformIndicator != nullptr) {
		Transform::transformIndicator->unload();
	}
	if (Transform::transformShader != nullptr) {
		Transform::transformShader->unload();
	}
	NodeLoadable::unload();
}

void Game::toggleFullScreen() {
	unload();
	// Shaders that no scene unloads would keep programs of the context that goes with the window,
	// and the draw would use those dead ids every frame: every one still loaded is unloaded while
	// its context exists, and loaded again in the new one.
	std::vector<Shader*> stillLoaded;
	for (Shader* shader : Shader::liveShaders) {
		if (shader->loaded) {
			stillLoaded.push_back(shader);
			shader->unload();
		}
	}

	glfwSetKeyCallback(vesk::window, nullptr);
	glfwSetMouseButtonCallback(vesk::window, nullptr);
	glfwSetCursorPosCallback(vesk::window, nullptr);
	glfwSetScrollCallback(vesk::window, nullptr);
	glfwSetWindowFocusCallback(vesk::window, nullptr);
	glfwDestroyWindow(vesk::window);
	vesk::window = nullptr;
	GLStateRecord::newContext();

	Configuration.fullscreen = !Configuration.fullscreen;
	vesk::window = vesk::initWindow();
	glfwMakeContextCurrent(vesk::window);
	GLStateRecord::newContext();

	load();
	for (Shader* shader : stillLoaded) {
		// Only those still alive: loading the game may have deleted some.
		const bool alive =
		    std::find(Shader::liveShaders.begin(), Shader::liveShaders.end(), shader) != Shader::liveShaders.end();
		if (alive && !shader->loaded) {
			shader->load();
		}
	}
}

void Game::requestScreenshot() {
	screenshotRequested = true;
}

void Game::takeScreenshot(int, int, int width, int height) {
	const std::string name = "../screenshots/" + vesk::getTimestamp() + ".tga";

	ProgrammaticTexture* texture = new ProgrammaticTexture(false);
	// Counted in a type that cannot overflow: the window is held to what the driver draws, but the
	// size comes from outside. A size whose bytes a texture cannot count leaves it empty, which
	// saves as "not saved".
	const int64_t numBytes = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0) * 4;
	if (numBytes > 0 && numBytes <= INT_MAX) {
		texture->width = width;
		texture->height = height;
		texture->channels = 4;
		texture->numPixels = width * height;
		texture->numBytes = static_cast<int>(numBytes);
		// The texture frees its pixels with free.
		texture->data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(numBytes)));
	}
	if (texture->data != nullptr) {
		readBackBuffer(width, height, texture->data);
	}

	// The name leads out of the texture folder into the screenshot folder, so both must exist;
	// a folder removed since start-up is made again rather than ending the game.
	std::error_code ignored;
	std::filesystem::create_directories("data/images", ignored);
	std::filesystem::create_directories("data/screenshots", ignored);
	const bool saved = texture->saveImageData(name, true);

	delete texture;
	if (saved) {
		Log::info("Screenshot \"" + name + "\" saved");
	}
}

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
