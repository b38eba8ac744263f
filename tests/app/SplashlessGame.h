#pragma once
// SplashlessGame: a game that adds no splash scene, as a game does that has none of its own, so
// that init makes its first scene current at once.

#include "app/Game.h"

class SplashlessGame : public Game {
public:
	using Game::Game;
	void addSplashes() override {}
};
