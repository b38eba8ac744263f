/*
 * Runs the game's per-tick work around Game's update: the looped music is fed, its gain stepped up
 * and pushed to the OpenAL source, and a windowed window is squared before the scenes update.
 */
#include "MY_Game.h"

#include "MY_ResourceManager.h"
#include "MY_Scene_Menu.h"

#include "audio/OpenAL_Sound.h"
#include "audio/OpenAL_Source.h"
#include "content/AssetAudio.h"
#include "content/Scenario.h"
#include "core/EngineState.h"

#include <AL/al.h>
#include <GLFW/glfw3.h>

#include <algorithm>

MY_Game::MY_Game()
    : Game(MY_Scene_Base::menuSceneKey, new MY_Scene_Menu(this), true), music(MY_ResourceManager::scenario->getAudio("BGM")->sound) {
	MY_Scene_Base::setCursorMode(GLFW_CURSOR_NORMAL);
	// Silent before it starts, so not even the first moment is heard at full gain.
	music->gain = 0.f;
	music->play(true);
	// The gain of 0 reaches the source before any tick; after that, update pushes the gain only
	// while it is below 1.
	applyMusicGain();
}

void MY_Game::addSplashes() {}

void MY_Game::update(Step* step) {
	music->update(step);
	if (music->gain < 1.f) {
		// From 0 this takes about 1000 ticks; min keeps float error from carrying the gain past 1.
		music->gain = std::min(music->gain + musicFadeStep, 1.f);
		applyMusicGain();
	}
	keepWindowSquare();
	Game::update(step);
}

void MY_Game::applyMusicGain() {
	alSourcef(music->source->sourceId, AL_GAIN, music->effectiveGain());
}

void MY_Game::keepWindowSquare() {
	if (vesk::window == nullptr || glfwGetWindowMonitor(vesk::window) != nullptr) {
		return;
	}
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	if (width != height) {
		// An 800 x 600 window becomes 600 x 600.
		const int side = std::min(width, height);
		glfwSetWindowSize(vesk::window, side, side);
	}
}
