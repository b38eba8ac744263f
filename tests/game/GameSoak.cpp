// The real program left running with a player's input every few seconds (clicks, drags, the
// wheel, the camera and debug keys, screenshots, Escape, full screen and back), its resident
// memory sampled at even intervals: after a warm-up it stays flat. The test command runs it for a
// minute and a quarter of play, with the game at the lowest priority; scripts/soak.sh for half an hour
// (VESK_SOAK_MINUTES). Memory is judged against the game's own progress: minutes of play are its
// ticks at its 60 a second, however slowly a busy machine lets it tick. It writes its samples and the slope to
// "soak.txt" in its folder. In the sanitizer build the leak check at its exit runs too. Needs Xvfb and xdotool.

#include "GameRun.h"
#include "support/ResidentMemory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace gamerun;

namespace {

constexpr int screenWidth = 400;
constexpr int screenHeight = 300;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizedBuild = true;
#else
constexpr bool sanitizedBuild = false;
#endif

double settingOr(const char* name, double fallback) {
	const char* value = std::getenv(name);
	return value != nullptr && *value != '\0' ? std::atof(value) : fallback;
}

struct Sample {
	// Minutes of play: the ticks the game has reported, at 60 a second.
	double minutes;
	long kib;
};

constexpr double ticksPerMinute = 60 * 60;

// Slope of the samples in KiB per minute, as the median of the slopes between every two of them
// (0 for fewer than two): a leak raises them all, while one step of the heap (a cache made once,
// a buffer grown once) raises only the pairs across it and leaves the median where it was.
double slope(const std::vector<Sample>& samples) {
	std::vector<double> slopes;
	for (size_t i = 0; i < samples.size(); i++) {
		for (size_t j = i + 1; j < samples.size(); j++) {
			const double minutes = samples[j].minutes - samples[i].minutes;
			if (minutes > 0) {
				slopes.push_back(static_cast<double>(samples[j].kib - samples[i].kib) / minutes);
			}
		}
	}
	if (slopes.empty()) {
		return 0;
	}
	std::sort(slopes.begin(), slopes.end());
	const size_t middle = slopes.size() / 2;
	return slopes.size() % 2 == 1 ? slopes[middle] : (slopes[middle - 1] + slopes[middle]) / 2;
}

} // namespace

TEST(GameSoak, TheGameRunsWithInputAndItsMemoryStaysFlat) {
	const double testStart = now();
	for (const char* tool : {"Xvfb", "xdotool"}) {
		if (!haveProgram(tool)) {
			GTEST_SKIP() << "needs " << tool;
		}
	}
	const char* source = std::getenv("VESK_TEST_SOURCE_DIR");
	ASSERT_NE(source, nullptr);
	const double minutes = settingOr("VESK_SOAK_MINUTES", 1);
	const bool shortRun = minutes < 5;
	// A short run's steps follow each other faster.
	const double pause = shortRun ? 0.3 : 2.5;
	// Growth allowed after the warm-up, in KiB per minute of play: a short run tells only a fast
	// leak (a kilobyte a tick is 3.5 MiB a minute) from the allocator's noise. Under the address
	// sanitizer the heap holds freed blocks back for a while: the slope is only reported there.
	const double allowedSlope = settingOr("VESK_SOAK_MAX_SLOPE", sanitizedBuild ? HUGE_VAL : shortRun ? 2048 : 256);

	const fs::path work = fs::absolute("soak");
	fs::remove_all(work);
	fs::create_directories(work / "data");
	fs::create_directory_symlink(fs::path(source) / "assets", work / "assets");
	std::ofstream(work / "data" / "config.json") << R"({"resolution": {"x": 240, "y": 180}, "title": "Soak"})";
	GameRun run(work, screenWidth, screenHeight);
	// The sanitizer build at the lowest priority beside a busy suite may take a third of a second
	// for a tick: a key or button held shorter than a tick is not seen as pressed.
	if (sanitizedBuild && shortRun) {
		run.hold = 0.5;
	}
	ASSERT_FALSE(run.display->name.empty()) << readText(work / "xvfb.log");
	const double start = now();
	// The whole test has the time the test command gives it (VESK_TEST_TIME_LIMIT, the runner's
	// own limit) or, run by hand, three times its minutes and ten minutes more. A crowded machine
	// stretches the run by as much as it slows the game's ticks, which the run follows: it ends
	// early enough to close the game and say what it reached, rather than being stopped. Every
	// wait in it ends at that deadline at the latest.
	const double limit = settingOr("VESK_TEST_TIME_LIMIT", minutes * 60 * 3 + 600);
	// The request to close, the exit with its leak check, and the words.
	const double closing = 120;
	const double deadline = testStart + limit - closing - 60;
	const auto left = [&] { return std::max(0.0, deadline - now()); };
	// Beside the rest of the suite the game's loop, which never sleeps, takes only what is left.
	run.start({"LP_NUM_THREADS=0"}, shortRun ? 19 : 0);

	// The window is squared on the first tick.
	std::string id;
	const auto square = [](std::pair<int, int> size) { return size.first == size.second; };
	const Progress shown = run.waitWindow("Soak", square, id, left());
	ASSERT_TRUE(shown) << "no square window of the game " << shown.words() << "\n" << run.log();

	// What a player does, a step every few seconds, over and over. The pointer stays inside the
	// window, where the keyboard's input goes without a window manager. The game's window of the
	// moment: after F11 the one found first may have gone again.
	const auto anySize = [](std::pair<int, int>) { return true; };
	const auto pointerIn = [&]() -> testing::AssertionResult {
		if (run.windowSize(id).first == 0) {
			const Progress found = run.waitWindow("Soak", anySize, id, left());
			if (!found) {
				return testing::AssertionFailure() << "no window of the game " << found.words();
			}
		}
		const std::string middle = std::to_string(run.windowSize(id).second / 2);
		if (!run.xdotool("mousemove --window " + id + " " + middle + " " + middle)) {
			return testing::AssertionFailure() << "the pointer could not be put in window " << id;
		}
		return testing::AssertionSuccess();
	};
	// What xdotool was asked to do, with its name when it could not.
	const auto sent = [](bool done, const char* what) {
		return done ? testing::AssertionSuccess() : testing::AssertionFailure() << what << " could not be sent";
	};
	const auto clickIn = [&]() -> testing::AssertionResult {
		const testing::AssertionResult in = pointerIn();
		return in ? sent(run.click(), "the click") : in;
	};
	const auto drag = [&](int dx, int dy) -> testing::AssertionResult {
		std::string steps = "mousedown 1 sleep 0.1";
		for (int i = 0; i < 8; i++) {
			steps += " mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy) + " sleep 0.05";
		}
		const testing::AssertionResult in = pointerIn();
		return in ? sent(run.xdotool(steps + " sleep 0.1 mouseup 1"), "the drag") : in;
	};
	// A key whose effect the run depends on is held until that is seen: the game at the lowest
	// priority on a busy machine may go without a tick for longer than a person holds a key, and a
	// press and its release in one tick count as a release only. Without a window manager the
	// keyboard's input follows the pointer and X's focus between the windows that come and go, and
	// on a busy machine a press now and then reaches no window of the game; and a click released
	// in the tick that sees Escape starts the game again from the title scene that Escape shows.
	// The game then ticks past the press without its effect, and it is pressed again (counted,
	// and printed at the end), three times at most. A game that is only slow is waited for, to
	// the run's deadline. That the game answers every key is the other tests' to show; here it is
	// the memory over a long run with that input in it.
	int pressedAgain = 0;
	const auto pressUntil = [&](const char* name, const std::function<bool()>& seen,
	                            const std::string& what) -> testing::AssertionResult {
		for (int attempt = 1;; attempt++) {
			const Progress done = run.press(name, seen, left());
			if (done) {
				return testing::AssertionSuccess();
			}
			if (!done.passed || attempt == 3) {
				return testing::AssertionFailure()
				       << what << " after " << name << " pressed " << attempt << " times, the last " << done.words();
			}
			pressedAgain++;
			const testing::AssertionResult back = pointerIn();
			if (!back) {
				return back;
			}
		}
	};
	// F11 makes a new window, which has the input only after a click inside it. It may take its
	// predecessor's id; it has the other size.
	const auto toggle = [&]() -> testing::AssertionResult {
		const testing::AssertionResult in = pointerIn();
		if (!in) {
			return in;
		}
		const std::pair<int, int> old = run.windowSize(id);
		const auto otherSize = [&] {
			id = run.windowId("Soak");
			const std::pair<int, int> size = run.windowSize(id);
			return size.first > 0 && size != old;
		};
		const testing::AssertionResult made = pressUntil(
		    "F11", otherSize,
		    "no window of the other size (was " + std::to_string(old.first) + " x " + std::to_string(old.second) + ")");
		if (!made) {
			return made;
		}
		// The window found may still be replaced by the one the game keeps: look again.
		testing::AssertionResult clicked = testing::AssertionFailure();
		for (int attempt = 0; attempt < 3; attempt++) {
			clicked = clickIn();
			if (clicked) {
				return clicked;
			}
			sleepFor(0.5);
			id = run.windowId("Soak");
		}
		return testing::AssertionFailure() << "no click in the new window: " << clicked.message();
	};
	const auto key = [&](const char* name) { return sent(run.key(name), name); };
	// Escape ends a round on the title scene, where the samples are taken: the scene the game
	// switched to last, or the first one.
	const auto onTitle = [&] {
		const std::string log = run.log();
		const size_t last = log.rfind("newSceneKey: ");
		return last == std::string::npos || log.compare(last, 18, "newSceneKey: menu\n") == 0;
	};
	const auto back = [&] { return pressUntil("Escape", onTitle, "no title scene"); };
	const std::vector<std::function<testing::AssertionResult()>> steps = {
	    clickIn,                                                       // the title: start or resume
	    [&] { return drag(0, 6); },                                    // down: above the grass, watering it
	    [&] { return sent(run.xdotool("click 4"), "wheel up"); },      // zoom in
	    [&] { return drag(10, -6); },                                  // orbit, lower
	    [&] { return sent(run.xdotool("click 5"), "wheel down"); },    // zoom out
	    [&] { return sent(run.key("1") && run.key("1"), "1 twice"); }, // the debug camera and back
	    [&] { return key("2"); },                                      // debug drawing on
	    [&] { return key("F12"); },
	    [&] { return key("2"); },
	    toggle,
	    toggle,
	    back,
	};

	// Samples are taken where a round of the steps ends, back on the title scene in a window:
	// always the same state (a full screen's buffers and the playing scene's drawing take a MiB or
	// so more while they last). In a long run at the first end of a round after each minute; in a
	// short one at every end of a round.
	std::vector<Sample> samples;
	double nextSample = start + 60;
	// The window lost and regained the focus as it was shown: a click inside gives the input back.
	EXPECT_TRUE(clickIn());
	const auto played = [&] { return static_cast<double>(run.ticks()) / ticksPerMinute; };
	// The warm-up: the first quarter of play, and at least eight windows of a full screen or back and a
	// round of the steps. Each of the first few windows leaves the heap larger (by 14 MiB over the
	// first eight here), later ones hardly; the playing scene and Mesa's caches are made.
	for (int i = 0; i < 8; i++) {
		EXPECT_TRUE(toggle()) << "warm-up toggle " << i;
	}
	double warmUp = minutes / 4;
	size_t step = 0;
	// A judged run lasts its minutes and, however slowly the game ticks on a busy machine (which
	// stretches the warm-up), until the samples after the warm-up are as a fast machine has them:
	// five at least, over half the run's minutes of play and one minute at least. The heap moves
	// in steps of about a MiB now and then (more often on a busy machine): one in the middle of
	// half a minute reads as 2.8 MiB a minute, in the middle of a minute as 1.4. A deadline of
	// the test's time, less its closing (above).
	const bool judged = std::isfinite(allowedSlope);
	const auto settledEnough = [&] {
		std::vector<double> settledMinutes;
		for (const Sample& s : samples) {
			if (s.minutes >= warmUp) {
				settledMinutes.push_back(s.minutes);
			}
		}
		return settledMinutes.size() >= 5 &&
		       settledMinutes.back() - settledMinutes.front() >= std::max(minutes / 2, 1.0);
	};
	// Any run, judged or not, goes through the steps once at least: on a busy machine the warm-up
	// alone may take the run's time.
	const auto goOn = [&] {
		return now() < start + minutes * 60 || step < steps.size() || (judged && !settledEnough());
	};
	while (goOn() && now() < deadline) {
		ASSERT_TRUE(run.game->running()) << "the game ended after " << (now() - start) << " s\n" << run.log();
		EXPECT_TRUE(steps[step % steps.size()]())
		    << "step " << step % steps.size() << " at " << (now() - start) << " s";
		step++;
		sleepFor(pause);
		if (step % steps.size() != 0) {
			continue;
		}
		const double minute = played();
		if (step == steps.size()) {
			warmUp = std::max(warmUp, minute);
		}
		if (shortRun || now() >= nextSample) {
			samples.push_back({minute, residentKiB(std::to_string(run.pid()))});
			while (nextSample <= now()) {
				nextSample += 60;
			}
		}
	}
	const bool hadWhatItNeeded = !goOn();
	const double ran = now() - start;
	const long ticks = run.ticks();
	ASSERT_TRUE(run.closeAndWait("Soak", closing))
	    << "the game did not exit within " << closing << " s of the request to close: " << run.game->state() << "\n"
	    << run.log();
	const std::string log = run.log();
	EXPECT_TRUE(WIFEXITED(run.game->status) && WEXITSTATUS(run.game->status) == 0) << log;
	EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
	EXPECT_EQ(sanitizerReport(log), "") << log;

	std::vector<Sample> settled;
	for (const Sample& s : samples) {
		if (s.minutes >= warmUp) {
			settled.push_back(s);
		}
	}
	const double growth = slope(settled);
	std::ostringstream figures;
	figures << "minutes " << minutes << ", input steps " << step << ", wall-clock minutes " << ran / 60 << " (of "
	        << (deadline - start) / 60 << " it had), ticks " << ticks << ", samples (minute of play, resident KiB):";
	for (const Sample& s : samples) {
		figures << " " << s.minutes << " " << s.kib << ";";
	}
	figures << "\nslope after the warm-up (" << warmUp << " minutes of play): " << growth << " KiB per minute of play";
	figures << "\nF11 or Escape pressed again after the game ticked past it: " << pressedAgain << "\n";
	if (hadWhatItNeeded) {
		figures << "the run had what it needed\n";
	} else {
		figures << "the run ended at its deadline before it had what it needed"
		        << (step < steps.size() ? " (a round of the steps)"
		            : judged            ? " (its samples after the warm-up)"
		                                : "")
		        << "\n";
	}
	std::ofstream(work / "soak.txt") << figures.str();
	std::cout << figures.str();
	// Only a judged slope needs its samples: a short run of the slower sanitizer build may end a
	// round after the warm-up only once or twice, and its memory is reported, not judged. A run
	// that its deadline ended before they were in is not judged on fewer, over less play (a step
	// of the heap in the middle of a short stretch reads as a leak): it says so.
	if (judged) {
		std::ostringstream tooLittle;
		tooLittle << "too little play to judge the memory: the game made " << ticks << " ticks ("
		          << ticks / ticksPerMinute << " minutes of play, " << warmUp << " of them the warm-up) in " << ran
		          << " s of the " << deadline - start
		          << " s it had; the slope needs five samples after the warm-up over " << std::max(minutes / 2, 1.0)
		          << " minutes of play\n";
		ASSERT_TRUE(settledEnough()) << tooLittle.str() << figures.str();
		EXPECT_LT(growth, allowedSlope) << figures.str();
	}
}
