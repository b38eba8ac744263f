// The game's entry point: starts the engine, loads the game's resources, builds the game and runs
// its loop until the window is closed, then takes everything down in reverse order. No command
// line is read; the working folder must hold "assets/" (read) and may hold "data/" (written).
// Depends on app (Vesk start-up and shut-down), core/Log and the game's classes.

#include "MY_Game.h"
#include "MY_ResourceManager.h"

#include "app/Vesk.h"
#include "core/Log.h"

#include <cstdint>

// Asks a laptop's graphics driver for the discrete GPU (read by NVIDIA's Windows driver from the
// program's exports; inert elsewhere, but exported all the same).
extern "C" {
__attribute__((visibility("default"), used)) std::uint32_t NvOptimusEnablement = 1;
}

int main() {
	Log::throwOnError = true;
	vesk::initialize();

	auto* resources = new MY_ResourceManager();
	auto* game = new MY_Game();
	game->init();
	while (game->isRunning) {
		game->performGameLoop();
	}

	delete game;
	delete resources;
	vesk::destruct();
	return 0;
}
