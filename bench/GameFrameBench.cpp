// Game frame benchmark: the game's playing scene drawn two ways in one process, frame about frame
//   engine: the real game (MY_Game with its resources, the title scene left by a click as a player
//           leaves it, MY_Scene_Main) through its own loop on a clock this program moves by one
//           tick per pass; the timed part of each tick is Game::draw (pre-pass, the scene at
//           64 x 64, the render surface, the UI layer, the swap);
//   plain:  PlainDiorama, a hand-written GL program over the same meshes, textures and surface
//           shader, on a window and context of its own.
// The two contexts are made current in turn (outside the timed parts), the order swapped every
// pair, so that a change of load on the machine falls on both alike. Every timed frame ends with
// the swap and glFinish. Before and after the timed frames it compares the two 64 x 64 pictures:
// the plain one must cover the frame as the engine's does and have roughly its colours.
//
// Usage: vesk_game_bench [--seconds S | --frames F] [--callgrind F]
//   --seconds  time spent measuring (default 4); --frames F measures F pairs instead
//   --callgrind F  for valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no: F
//              engine frames, then F plain frames, each counted alone and dumped as "engine" and
//              "plain" (scripts/bench.sh reads the main thread's dumps)
// Runs in a folder holding the game's assets/ (it writes data/ there, as the game does).
// Exit status 1 when the game does not reach its playing scene, the plain program cannot load
// the content or the pictures disagree.

#include "BenchMachine.h"
#include "BenchTiming.h"
#include "BenchWindow.h"
#include "PlainDiorama.h"

#include "MY_Game.h"
#include "MY_ResourceManager.h"
#include "MY_Scene_Main.h"

#include "app/Vesk.h"
#include "core/EngineState.h"
#include "core/Log.h"
#include "core/Mouse.h"
#include "core/Step.h"
#include "render/FrameBufferChannel.h"
#include "render/StandardFrameBuffer.h"
#include "support/GraphicsDriver.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <valgrind/callgrind.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using benchtiming::median;
using benchtiming::medianRatio;
using benchtiming::realSeconds;
using benchtiming::threadSeconds;

namespace {

struct Options {
	BenchTiming timing;
	int callgrindFrames = 0;
};

bool parse(int argc, char** argv, Options& options) {
	return options.timing.read(argc, argv, [&](int& i) {
		double value = 0;
		if (std::string(argv[i]) != "--callgrind" || !benchtiming::readValue(argc, argv, i, value)) {
			return false;
		}
		options.callgrindFrames = static_cast<int>(value);
		return true;
	});
}

// The game as its entry point builds it; its draw is timed, and counted by callgrind on request.
class BenchGame : public MY_Game {
public:
	bool counting = false;
	double cpu = 0, real = 0;
	// Frames drawn of the playing scene.
	int mainFrames = 0;
	MY_Scene_Main* main = nullptr;

	void draw(Scene* scene) override {
		if (counting) {
			CALLGRIND_TOGGLE_COLLECT;
		}
		const double cpu0 = threadSeconds(), real0 = realSeconds();
		MY_Game::draw(scene);
		glFinish();
		cpu = threadSeconds() - cpu0;
		real = realSeconds() - real0;
		if (counting) {
			CALLGRIND_TOGGLE_COLLECT;
		}
		if (main != nullptr && currentScene == main) {
			++mainFrames;
		}
	}
};

// The game's loop, one tick per call, on a clock that moves by exactly one tick.
struct Loop {
	BenchGame& game;
	double now = 0;

	void tick() {
		const unsigned long before = vesk::step.cycles;
		while (vesk::step.cycles == before) {
			now += 1.0 / 60;
			game.performGameLoop();
		}
	}
};

// Both pictures are read into buffers of one size, and glGetTexImage writes a texture whole.
static_assert(MY_Scene_Main::frameSize == PlainDiorama::frameSize,
              "the engine's and the plain program's frame textures must be of one size");

std::vector<unsigned char> readTexture(GLuint texture) {
	std::vector<unsigned char> pixels(PlainDiorama::frameSize * PlainDiorama::frameSize * 4);
	glBindTexture(GL_TEXTURE_2D, texture);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	return pixels;
}

// Empty when the plain picture is the engine's scene: it covers as much of the frame (the clear
// colour is magenta with alpha 0) and its mean colour is near the engine's.
std::string comparePictures(const std::vector<unsigned char>& engine, const std::vector<unsigned char>& plain,
                            std::string& summary) {
	const auto cleared = [](const std::vector<unsigned char>& p, size_t i) {
		return p[i] == 255 && p[i + 1] == 0 && p[i + 2] == 255 && p[i + 3] == 0;
	};
	size_t engineCovered = 0, plainCovered = 0, close = 0;
	double engineSum[3] = {0, 0, 0}, plainSum[3] = {0, 0, 0};
	const size_t pixels = engine.size() / 4;
	for (size_t i = 0; i < engine.size(); i += 4) {
		engineCovered += !cleared(engine, i);
		plainCovered += !cleared(plain, i);
		int largest = 0;
		for (size_t c = 0; c < 3; ++c) {
			engineSum[c] += engine[i + c];
			plainSum[c] += plain[i + c];
			largest = std::max(largest, std::abs(engine[i + c] - plain[i + c]));
		}
		close += largest <= 24;
	}
	double meanDifference = 0;
	for (size_t c = 0; c < 3; ++c) {
		meanDifference = std::max(meanDifference, std::abs(engineSum[c] - plainSum[c]) / static_cast<double>(pixels));
	}
	char text[200];
	std::snprintf(text, sizeof text,
	              "covered %zu (engine) and %zu (plain) of %zu pixels; %zu within 24 levels; mean colours %.1f "
	              "levels apart",
	              engineCovered, plainCovered, pixels, close, meanDifference);
	summary = text;
	if (engineCovered < pixels / 2) {
		return "the engine's picture is mostly empty: " + summary;
	}
	if (plainCovered < engineCovered * 9 / 10) {
		return "the plain picture covers less than the engine's: " + summary;
	}
	if (meanDifference > 16 || close < pixels * 3 / 4) {
		return "the plain picture's colours are not the engine's: " + summary;
	}
	return "";
}

} // namespace

int main(int argc, char** argv) {
	Options options;
	if (!parse(argc, argv, options)) {
		std::fprintf(stderr, "usage: %s [--seconds S | --frames F] [--callgrind F]\n", argv[0]);
		return 2;
	}
	benchtiming::keepLargeBlocksOnHeap();
	keepGraphicsDriverLoaded();
	if (!startGlfw()) {
		return 1;
	}
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);

	// The game as its entry point starts it.
	Log::throwOnError = true;
	vesk::initialize();
	auto* resources = new MY_ResourceManager();
	auto* game = new BenchGame();
	game->printFPSEnabled = false;
	game->init();
	Loop loop{*game};
	game->clock = [&loop] { return loop.now; };
	for (int i = 0; i < 3; ++i) {
		loop.tick();
	}
	// A click on the title scene: its release starts the playing scene.
	Mouse::getInstance().justReleased[GLFW_MOUSE_BUTTON_LEFT] = GLFW_MOUSE_BUTTON_LEFT;
	loop.tick();
	game->main = dynamic_cast<MY_Scene_Main*>(game->currentScene);
	if (game->main == nullptr || game->currentSceneKey != "main") {
		std::fprintf(stderr, "the click did not start the playing scene\n");
		return 1;
	}
	loop.tick();
	int width = 0, height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	std::printf("%s\n", describeMachine().c_str());

	// The plain program's window, of the game's size, with its own context.
	GLFWwindow* plainWindow = openBenchWindow(width, height, "plain diorama");
	if (plainWindow == nullptr) {
		return 1;
	}
	int status = 0;
	{
		PlainDiorama plain("assets");
		if (!plain.problem.empty()) {
			std::fprintf(stderr, "%s\n", plain.problem.c_str());
			return 1;
		}

		const auto engineFrame = [&] {
			glfwMakeContextCurrent(vesk::window);
			loop.tick();
		};
		// The plain side's times of its last frame; like the game's draw, counted by callgrind on request.
		bool plainCounting = false;
		double plainCpuSeconds = 0, plainRealSeconds = 0;
		const auto plainFrame = [&] {
			glfwMakeContextCurrent(plainWindow);
			plain.animate(game->mainFrames, vesk::step.time);
			const double cpu0 = threadSeconds(), real0 = realSeconds();
			if (plainCounting) {
				CALLGRIND_TOGGLE_COLLECT;
			}
			plain.draw(width, height);
			glfwSwapBuffers(plainWindow);
			glFinish();
			if (plainCounting) {
				CALLGRIND_TOGGLE_COLLECT;
			}
			plainCpuSeconds = threadSeconds() - cpu0;
			plainRealSeconds = realSeconds() - real0;
		};
		const auto check = [&](const char* when) {
			engineFrame();
			const std::vector<unsigned char> enginePicture = readTexture(game->main->frameBuffer->channelAt(0).id);
			plainFrame();
			const std::vector<unsigned char> plainPicture = readTexture(plain.frameTexture());
			std::string summary;
			const std::string problem = comparePictures(enginePicture, plainPicture, summary);
			std::printf("pictures %s: %s\n", when, summary.c_str());
			if (!problem.empty()) {
				std::fprintf(stderr, "%s: %s\n", when, problem.c_str());
				status = 1;
			}
		};

		check("at the start");
		for (int i = 0; i < 8; ++i) {
			engineFrame();
			plainFrame();
		}

		if (options.callgrindFrames > 0) {
			// Instruction counts do not depend on the load: each side is counted alone.
			CALLGRIND_START_INSTRUMENTATION;
			game->counting = true;
			for (int i = 0; i < options.callgrindFrames; ++i) {
				engineFrame();
			}
			game->counting = false;
			CALLGRIND_DUMP_STATS_AT("engine");
			plainCounting = true;
			for (int i = 0; i < options.callgrindFrames; ++i) {
				plainFrame();
			}
			plainCounting = false;
			CALLGRIND_DUMP_STATS_AT("plain");
			CALLGRIND_STOP_INSTRUMENTATION;
			std::printf("callgrind: %d engine frames, then %d plain frames\n", options.callgrindFrames,
			            options.callgrindFrames);
		} else {
			std::vector<double> engineCpu, plainCpu, engineReal, plainReal;
			const double start = realSeconds();
			for (int pair = 0; !options.timing.enough(pair, start); ++pair) {
				for (int side = 0; side < 2; ++side) {
					if ((side + pair) % 2 == 0) {
						engineFrame();
						engineCpu.push_back(game->cpu * 1000);
						engineReal.push_back(game->real * 1000);
					} else {
						plainFrame();
						plainCpu.push_back(plainCpuSeconds * 1000);
						plainReal.push_back(plainRealSeconds * 1000);
					}
				}
			}
			std::printf("\nthe playing scene in a %d x %d window, %zu frames each side (%zu vertices); medians per "
			            "frame\nof the main thread's CPU time and of the real time; each ratio is the median of the "
			            "ratios of frames drawn side by side\n",
			            width, height, engineCpu.size(), plain.vertexCount());
			std::printf("%12s %12s %12s %8s | %12s %12s %8s\n", "", "engine CPU", "plain CPU", "ratio", "engine real",
			            "plain real", "ratio");
			std::printf("%12s %9.3f ms %9.3f ms %8.3f | %9.3f ms %9.3f ms %8.3f\n", "game frame", median(engineCpu),
			            median(plainCpu), medianRatio(engineCpu, plainCpu), median(engineReal), median(plainReal),
			            medianRatio(engineReal, plainReal));
		}
		check("at the end");
		glfwMakeContextCurrent(plainWindow);
	}
	glfwDestroyWindow(plainWindow);
	glfwMakeContextCurrent(vesk::window);

	delete game;
	delete resources;
	vesk::destruct();
	return status;
}
