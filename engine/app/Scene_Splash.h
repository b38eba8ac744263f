#pragma once
// Scene_Splash: base of the splash scenes that a game shows before its first scene. Each one hands
// over to the scene under nextSceneKey when it is done; Game::addSplash and Game::init chain them.
// Depends on app/Scene.

#include "app/Scene.h"

#include <string>

class Scene_Splash : public Scene {
public:
	// The key of the scene that follows this one.
	std::string nextSceneKey;

	explicit Scene_Splash(Game* game);
};
