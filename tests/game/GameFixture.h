#pragma once
// GameFixture: the game's tests run on the started engine with the game's own resources, as the
// entry point has them: one start-up for the whole program (a GoogleTest environment), in the
// program's scratch folder with a copy of the committed assets (tests add files to it) and a
// configuration of a window that is not square (400 x 300) and of gains that are not 1. They run
// on an X server of their own, so their full screen takes no focus from other programs' windows
// (nor the other way round), and their window is hidden, so it has no focus to lose. Each test
// gets fresh input state, its own tick record driven by the test, and a MY_Game on a clock the
// test controls. Skipped without Xvfb or an X display.

#include "MY_Game.h"
#include "MY_ResourceManager.h"

#include "app/Configuration.h"
#include "app/Vesk.h"
#include "core/EngineState.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/Mouse.h"
#include "core/Transform.h"

#include "support/LogCapture.h"
#include "support/VirtualDisplay.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace gamefixture {

constexpr int windowWidth = 400;
constexpr int windowHeight = 300;
constexpr float masterGain = 0.5f;
constexpr float musicGain = 0.8f;

class GameEnvironment : public testing::Environment {
public:
	static bool started;
	static MY_ResourceManager* resources;
	static std::unique_ptr<VirtualDisplay> display;

	void SetUp() override {
		if (VirtualDisplay::available()) {
			display = std::make_unique<VirtualDisplay>(1280, 1024, "xvfb.log");
			ASSERT_FALSE(display->name.empty()) << "Xvfb did not start: see xvfb.log";
			setenv("DISPLAY", display->name.c_str(), 1);
		}
		if (std::getenv("DISPLAY") == nullptr) {
			return;
		}
		const char* source = std::getenv("VESK_TEST_SOURCE_DIR");
		ASSERT_NE(source, nullptr);
		namespace fs = std::filesystem;
		fs::remove_all("assets");
		fs::copy(fs::path(source) / "assets", "assets", fs::copy_options::recursive);
		fs::remove_all("data");
		fs::create_directories("data");
		std::ofstream("data/config.json") << R"({"resolution": {"x": 400, "y": 300}, "fps": 60,
			"gain": {"master": 0.5, "music": 0.8, "other": 1, "sfx": 1, "voice": 1}})";
		Configuration = {};
		// Initialised first, so the hint below holds for every window start-up makes.
		ASSERT_TRUE(glfwInit());
		glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
		vesk::initialize();
		resources = new MY_ResourceManager();
		started = true;
	}

	void TearDown() override {
		if (started) {
			delete resources;
			resources = nullptr;
			vesk::destruct();
			started = false;
		}
		display.reset();
	}
};

inline bool GameEnvironment::started = false;
inline MY_ResourceManager* GameEnvironment::resources = nullptr;
inline std::unique_ptr<VirtualDisplay> GameEnvironment::display;

// A fresh state for each test.
class GameTest : public testing::Test {
protected:
	LogCapture log;
	Keyboard& keyboard = Keyboard::getInstance();
	Mouse& mouse = Mouse::getInstance();
	Step step;
	// The clock of the game's loop.
	double now = 0;
	std::unique_ptr<MY_Game> game;

	void SetUp() override {
		if (!GameEnvironment::started) {
			GTEST_SKIP() << "needs Xvfb or an X display";
		}
		keyboard.pressed.clear();
		clearEdges();
		mouse.pressed.clear();
		mouse.lastRawX = mouse.lastRawY = mouse.x = mouse.y = 0;
		vesk::inputActive = true;
		vesk::deltaTimeCorrection = 1.0;
		Transform::drawTransformIndicators = false;
		setWindowSize(windowWidth, windowHeight);
		step.targetFrameDuration = 1.0 / 60;
		step.deltaTime = 1.0 / 60;
		step.deltaTimeCorrection = 1.0;
		vesk::step.targetFrameDuration = 0;
		vesk::step.cycles = 0;
		vesk::previousTime = 0;
	}

	void TearDown() override {
		// A test that failed in full screen leaves the window to the next one as it found it.
		if (game && glfwGetWindowMonitor(vesk::window) != nullptr) {
			game->toggleFullScreen();
		}
		game.reset();
		Transform::drawTransformIndicators = false;
	}

	// The game as the entry point builds it, with "menu" current, on the test's clock.
	MY_Game& startGame() {
		game = std::make_unique<MY_Game>();
		game->clock = [this] { return now; };
		game->fpsWindowStart = 0;
		game->printFPSEnabled = false;
		game->init();
		return *game;
	}

	// One tick of the test's record: the next cycle, 1/60 s later.
	Step* nextStep() {
		step.cycles += 1;
		step.time += step.deltaTime;
		return &step;
	}

	// The loop empties the edges after each drawn tick.
	void clearEdges() {
		keyboard.justPressed.clear();
		keyboard.justReleased.clear();
		mouse.justPressed.clear();
		mouse.justReleased.clear();
		mouse.scrollDelta = 0;
	}

	// Updates the scene for one tick, then empties the edges.
	void tick(NodeUpdatable& scene) {
		scene.update(nextStep());
		clearEdges();
	}

	// One pass of the game's own loop that ticks (its clock moves a frame on).
	void loopTick() {
		now += 1.0 / 60;
		game->performGameLoop();
	}

	static void setWindowSize(int width, int height) {
		glfwSetWindowSize(vesk::window, width, height);
		int w = 0, h = 0;
		glfwGetWindowSize(vesk::window, &w, &h);
		ASSERT_EQ(w, width);
		ASSERT_EQ(h, height);
	}

	static std::pair<int, int> windowSize() {
		int w = 0, h = 0;
		glfwGetWindowSize(vesk::window, &w, &h);
		return {w, h};
	}

	static int cursorMode() { return glfwGetInputMode(vesk::window, GLFW_CURSOR); }
};

} // namespace gamefixture
