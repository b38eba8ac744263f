// vesk_game_startup: the game as its entry point runs it (the same start-up, resource manager,
// game object and loop), with one addition for measuring it from outside: right after the first
// frame has been presented (the title scene's, the game having no splash scene) it prints
// "first-frame <ns>", the monotonic clock in nanoseconds; before it, "phase <name> <ns>" when
// the engine has started, the resources are loaded and the game object is built.
// Usage: vesk_game_startup [--ticks N]
//   without --ticks it shuts down in order after that first frame;
//   with it, the loop goes on for N ticks on a clock that moves one tick per pass (no waiting),
//   a click on the title scene at the fourth tick starting the playing scene as a player does;
//   then it prints "peak-resident <kB>" (VmHWM) and shuts down.
// Runs in a folder holding the game's assets/; needs an X display.

#include "BenchTiming.h"
#include "support/GraphicsDriver.h"

#include "MY_Game.h"
#include "MY_ResourceManager.h"

#include "app/Vesk.h"
#include "core/EngineState.h"
#include "core/Log.h"
#include "core/Mouse.h"
#include "core/Step.h"

#include <GLFW/glfw3.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where the start-up is: "phase <name> <ns>", for the launcher's breakdown.
void phase(const char* name) {
	std::printf("phase %s %" PRId64 "\n", name, benchtiming::monotonicNanoseconds());
}

class StartupGame : public MY_Game {
public:
	bool presented = false;

	void draw(Scene* scene) override {
		MY_Game::draw(scene);
		if (!presented) {
			presented = true;
			std::printf("first-frame %" PRId64 "\n", benchtiming::monotonicNanoseconds());
			std::fflush(stdout);
		}
	}
};

} // namespace

int main(int argc, char** argv) {
#ifdef __SANITIZE_ADDRESS__
	// The leak check at exit must see Mesa's allocations as the driver's (see support/GraphicsDriver).
	keepGraphicsDriverLoaded();
#endif
	long ticks = 0;
	if (argc == 3 && std::strcmp(argv[1], "--ticks") == 0) {
		ticks = std::strtol(argv[2], nullptr, 10);
	} else if (argc != 1) {
		std::fprintf(stderr, "usage: %s [--ticks N]\n", argv[0]);
		return 2;
	}

	Log::throwOnError = true;
	vesk::initialize();
	phase("engine");
	auto* resources = new MY_ResourceManager();
	phase("resources");
	auto* game = new StartupGame();
	game->init();
	phase("game");
	while (game->isRunning && !game->presented) {
		game->performGameLoop();
	}

	if (ticks > 0) {
		double now = game->clock();
		game->clock = [&now] { return now; };
		while (game->isRunning && vesk::step.cycles < static_cast<unsigned long>(ticks)) {
			if (vesk::step.cycles == 3) {
				Mouse::getInstance().justReleased[GLFW_MOUSE_BUTTON_LEFT] = GLFW_MOUSE_BUTTON_LEFT;
			}
			now += 1.0 / 60;
			game->performGameLoop();
		}
		std::printf("scene %s after %lu ticks\npeak-resident %ld\n", game->currentSceneKey.c_str(),
		            static_cast<unsigned long>(vesk::step.cycles), benchtiming::peakResidentKilobytes());
		std::fflush(stdout);
	}

	delete game;
	delete resources;
	vesk::destruct();
	return 0;
}
