#include "app/Scene_Splash_Engine.h"

#include "audio/OpenAL_SoundSimple.h"
#include "core/EventManager.h"
#include "core/Timeout.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

Scene_Splash_Engine::Scene_Splash_Engine(Game* game)
    : Scene_Splash(game, new Texture("assets/engine basics/splash-engine.png", false, true, true),
                   new OpenAL_SoundSimple("assets/engine basics/Nimbrel 2.ogg", false, true, "sfx"), 10.f,
                   glm::vec3(0.f)) {
	// The base fade was the last "progress" listener added.
	auto& progressListeners = timeout->eventManager->listeners["progress"];
	if (!progressListeners.empty()) {
		progressListeners.pop_back();
	}
	timeout->eventManager->addEventListener("progress", [this](vesk::Event* event) { onProgress(event); });
}

Scene_Splash_Engine::~Scene_Splash_Engine() = default;

void Scene_Splash_Engine::onProgress(vesk::Event* event) {
	const float p = std::max(progressOf(event), 0.f);

	// Steeply in over the first 40 %, then held, then down to a sixteenth over the last 7.5 %; a
	// random flicker of up to a tenth on top.
	float alpha = p < 0.4f ? std::pow(p / 0.4f, 5.f) : std::pow(1.f - std::max(p - 0.925f, 0.f) / 0.1f, 2.f);
	alpha -= static_cast<float>(std::rand() % 100) / 1000.f;
	const float jitter = static_cast<float>(std::rand() % 50) / 10000.f;

	// Whole-number offsets show the picture in place: an ease-out through 50 repeats that settles
	// at 60 %, then an ease-in from 80 % on.
	float offset = 0.f;
	if (p <= 0.7f) {
		const float e = std::min(p, 0.6f) / 0.6f - 1.f;
		offset = -50.f * (1.f + e * e * e);
	} else {
		offset = -25.f * std::pow(4.f * std::max(p - 0.8f, 0.f), 5.f);
	}
	setVerticalTextureOffset(offset + jitter);
	setAlpha(alpha);
}
