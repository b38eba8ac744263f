#pragma once
// CountingScene: a scene for loop tests. It counts its updates, renders and deletion, records the
// input edges its updates saw, and runs an optional action in each update (for instance a switch
// request). It draws nothing itself.

#include "app/Scene.h"
#include "app/Scene_Splash.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/RenderOptions.h"
#include "render/Texture.h"

#include <functional>
#include <map>
#include <vector>

class CountingScene : public Scene {
public:
	int updates = 0;
	int renders = 0;
	// Incremented by the destructor when set.
	int* deletions = nullptr;
	std::function<void(CountingScene&)> onUpdate;
	// The edges seen by the latest update.
	std::map<int, int> keysJustPressed;
	std::map<int, int> buttonsJustReleased;
	// The render options the latest render was given, copied.
	Shader* shaderSeen = nullptr;
	std::vector<Light*>* lightsSeen = nullptr;
	int viewport[4] = {-1, -1, -1, -1};

	explicit CountingScene(Game* game = nullptr, int* deletions = nullptr) : Scene(game), deletions(deletions) {}
	~CountingScene() override {
		if (deletions != nullptr) {
			++*deletions;
		}
	}

	void update(Step* step) override {
		updates++;
		keysJustPressed = keyboard->justPressed;
		buttonsJustReleased = mouse->justReleased;
		if (onUpdate) {
			onUpdate(*this);
		}
		Scene::update(step);
	}

	void render(MatrixStack*, RenderOptions* options) override {
		renders++;
		shaderSeen = options->shader;
		lightsSeen = options->lights;
		viewport[0] = options->viewPortX;
		viewport[1] = options->viewPortY;
		viewport[2] = options->viewPortWidth;
		viewport[3] = options->viewPortHeight;
	}
};

// A silent one-second splash that counts its deletion. Its picture is never read unless it is
// updated. Needs a GL context.
class CountingSplash : public Scene_Splash {
public:
	int* deletions;

	explicit CountingSplash(Game* game, int* deletions = nullptr)
	    : Scene_Splash(game, new Texture("no picture.png", false, true, false), nullptr, 1.f, glm::vec3(0.f)),
	      deletions(deletions) {}
	~CountingSplash() override {
		if (deletions != nullptr) {
			++*deletions;
		}
	}
};
