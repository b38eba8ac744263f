#pragma once
// CountingScene: a scene for loop tests. It counts its updates, renders and deletion, records the
// input edges its updates saw, and runs an optional action in each update (for instance a switch
// request). It draws nothing itself.

#include "app/Scene.h"
#include "app/Scene_Splash.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"

#include <functional>
#include <map>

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

	void render(MatrixStack*, RenderOptions*) override { renders++; }
};

// A splash scene that counts its deletion.
class CountingSplash : public Scene_Splash {
public:
	int* deletions;

	explicit CountingSplash(Game* game, int* deletions = nullptr) : Scene_Splash(game), deletions(deletions) {}
	~CountingSplash() override {
		if (deletions != nullptr) {
			++*deletions;
		}
	}
};
