#pragma once
// StartedEngineFixture: tests on the started engine. Each test starts it in the program's scratch
// folder with a fresh 320 x 240 window configuration and the cursor left free, and shuts it down
// afterwards. Skipped without an X display.

#include "app/Configuration.h"
#include "app/Game.h"
#include "app/Vesk.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

class StartedEngineFixture : public testing::Test {
protected:
	static constexpr int windowWidth = 320;
	static constexpr int windowHeight = 240;

	void SetUp() override {
		if (std::getenv("DISPLAY") == nullptr) {
			GTEST_SKIP() << "needs an X display: run under xvfb-run";
		}
		std::filesystem::remove_all("data");
		std::filesystem::create_directories("data");
		std::ofstream("data/config.json") << R"({"resolution": {"x": 320, "y": 240}})";
		Configuration = {};
		vesk::cursorMode = GLFW_CURSOR_NORMAL;
		vesk::initialize();
	}

	void TearDown() override { vesk::destruct(); }

	// Runs the game's loop on its real clock until the condition holds, or for the given seconds:
	// a pass without a due tick only polls, so a count of passes says nothing of ticks.
	static bool loopUntil(Game& game, const std::function<bool()>& condition, double seconds = 10.0) {
		const double end = glfwGetTime() + seconds;
		while (glfwGetTime() < end) {
			game.performGameLoop();
			if (condition()) {
				return true;
			}
		}
		return false;
	}
};
