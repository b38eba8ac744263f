// The game as a player meets it: the real program in a scratch folder (the committed assets
// linked, data/ fresh), under a virtual X display of its own, driven with xdotool: the title
// scene, a click, a drag, the wheel, Escape, a click again, F11 twice, key 2, each followed by an
// F12 screenshot whose pixels are checked; its music recorded by OpenAL's wave writer; in the
// sanitizer build, no report from start to exit. Also the entry point's exported
// NvOptimusEnablement, and the window helpers' answer for an id that names no window. Bad content
// is GameBadContent's. Needs Xvfb and xdotool; each test starts and stops its own display
// (GameRun).

#include "GameRun.h"
#include "MY_Scene_Main.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace gamerun;

namespace {

// The virtual screen, and the window that start-up makes on it from a fresh configuration
// (nine tenths of the screen), which the game then keeps square.
constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;
constexpr int windowSide = static_cast<int>(screenHeight * 0.9);
constexpr int diorama = MY_Scene_Main::frameSize;

struct Image {
	int width = 0;
	int height = 0;
	// RGBA, top row first.
	std::vector<unsigned char> pixels;

	const unsigned char* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

Image loadImage(const fs::path& path) {
	Image image;
	int channels = 0;
	unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
	if (data != nullptr) {
		image.pixels.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
		stbi_image_free(data);
	}
	return image;
}

bool near(const unsigned char* a, const unsigned char* b, int tolerance) {
	for (int k = 0; k < 3; k++) {
		if (std::abs(a[k] - b[k]) > tolerance) {
			return false;
		}
	}
	return true;
}

// The screen region of the scene's picture, scaled from 64 x 64 texels without smoothing.
struct Square {
	int x, y, side;
	// The texel that the window pixel at offset p of the square shows.
	int texel(int p) const { return static_cast<int>((p + 0.5) * diorama / side); }
};

// Every window pixel of the square shows its texel's colour: the pixels of one texel are alike,
// and neighbouring texels differ often enough for the grid to be that fine. Returns the texels
// (sampled at their centres, top row first).
std::vector<std::array<unsigned char, 3>> expectTexelBlocks(const Image& shot, const Square& square) {
	SCOPED_TRACE(testing::Message() << "square at " << square.x << ", " << square.y << " of side " << square.side);
	std::vector<std::array<unsigned char, 3>> texels(diorama * diorama);
	std::vector<bool> seen(texels.size(), false);
	// The pixel nearest a texel's centre stands for it.
	for (int ty = 0; ty < diorama; ty++) {
		for (int tx = 0; tx < diorama; tx++) {
			const int px = square.x + static_cast<int>((tx + 0.5) * square.side / diorama);
			const int py = square.y + static_cast<int>((ty + 0.5) * square.side / diorama);
			const unsigned char* p = shot.at(px, py);
			texels[ty * diorama + tx] = {p[0], p[1], p[2]};
		}
	}
	long unlike = 0;
	for (int y = 0; y < square.side; y++) {
		for (int x = 0; x < square.side; x++) {
			const auto& texel = texels[square.texel(y) * diorama + square.texel(x)];
			if (!near(shot.at(square.x + x, square.y + y), texel.data(), 2)) {
				unlike++;
			}
		}
	}
	EXPECT_LE(unlike, static_cast<long>(square.side) * square.side / 500)
	    << "pixels that do not show their texel's colour";
	int differingNeighbours = 0;
	for (int ty = 0; ty < diorama; ty++) {
		for (int tx = 0; tx + 1 < diorama; tx++) {
			differingNeighbours += texels[ty * diorama + tx] != texels[ty * diorama + tx + 1] ? 1 : 0;
		}
	}
	EXPECT_GT(differingNeighbours, diorama * (diorama - 1) / 5) << "the picture is coarser than 64 x 64";
	return texels;
}

// The framebuffer's clear colour (magenta, darkened at most by the surface shader's vignette)
// shows nowhere: the diorama's sky surrounds everything.
void expectNoMagenta(const Image& shot, const Square& square) {
	long magenta = 0;
	for (int y = square.y; y < square.y + square.side; y++) {
		for (int x = square.x; x < square.x + square.side; x++) {
			const unsigned char* p = shot.at(x, y);
			if (p[0] > 150 && p[2] > 150 && p[1] < 40) {
				magenta++;
			}
		}
	}
	EXPECT_EQ(magenta, 0) << "pixels of the clear colour";
}

// Counts the pixels of the square close to a pure colour.
long countColour(const Image& shot, const Square& square, const std::array<int, 3>& colour) {
	long count = 0;
	for (int y = square.y; y < square.y + square.side; y++) {
		for (int x = square.x; x < square.x + square.side; x++) {
			const unsigned char* p = shot.at(x, y);
			bool match = true;
			for (int k = 0; k < 3; k++) {
				match = match && (colour[k] ? p[k] > 150 : p[k] < 40);
			}
			count += match ? 1 : 0;
		}
	}
	return count;
}

// Writes an RGBA image as PNG (for the README and for a look after a failure).
void savePng(const Image& image, const fs::path& path) {
	stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
}

// A recording's samples (all channels interleaved).
struct Recording {
	int channels = 0;
	int rate = 0;
	std::vector<float> samples;

	size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

Recording readRecording(const fs::path& path) {
	Recording recording;
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	if (file == nullptr) {
		return recording;
	}
	recording.channels = info.channels;
	recording.rate = info.samplerate;
	recording.samples.resize(static_cast<size_t>(info.frames) * info.channels);
	recording.samples.resize(static_cast<size_t>(sf_readf_float(file, recording.samples.data(), info.frames)) *
	                         info.channels);
	sf_close(file);
	return recording;
}

// RMS level of the samples (all channels) of frames [from, to). Samples of exactly 0 are left
// out: a stream that ran dry for a moment on a busy machine (its ring holds 0.2 s) leaves a gap
// of silence, which is no part of the music's level.
double rms(const Recording& recording, size_t from, size_t to) {
	const size_t begin = std::min(recording.samples.size(), from * recording.channels);
	const size_t end = std::min(recording.samples.size(), to * recording.channels);
	double sum = 0;
	size_t counted = 0;
	for (size_t i = begin; i < end; i++) {
		if (recording.samples[i] != 0.f) {
			sum += static_cast<double>(recording.samples[i]) * recording.samples[i];
			counted++;
		}
	}
	return counted > 0 ? std::sqrt(sum / static_cast<double>(counted)) : 0.0;
}

// The least and the greatest RMS level of the looped tune over any stretch of the given length.
std::pair<double, double> levelRange(const Recording& tune, double seconds) {
	const size_t length = static_cast<size_t>(seconds * tune.rate);
	const size_t frames = tune.frames();
	Recording twice = tune;
	twice.samples.insert(twice.samples.end(), tune.samples.begin(), tune.samples.end());
	std::pair<double, double> range{HUGE_VAL, 0.0};
	for (size_t from = 0; from < frames; from += static_cast<size_t>(tune.rate) / 20) {
		const double level = rms(twice, from, from + length);
		range = {std::min(range.first, level), std::max(range.second, level)};
	}
	return range;
}

class GameEndToEndTest : public testing::Test {
protected:
	fs::path work = fs::absolute("run");
	std::unique_ptr<GameRun> run;

	void SetUp() override {
		for (const char* tool : {"Xvfb", "xdotool"}) {
			if (!haveProgram(tool)) {
				GTEST_SKIP() << "needs " << tool;
			}
		}
		const char* source = std::getenv("VESK_TEST_SOURCE_DIR");
		ASSERT_NE(source, nullptr);
		fs::remove_all(work);
		fs::create_directories(work / "shots");
		fs::create_directory_symlink(fs::path(source) / "assets", work / "assets");
		run = std::make_unique<GameRun>(work, screenWidth, screenHeight);
		ASSERT_FALSE(run->display->name.empty()) << readText(work / "xvfb.log");
	}

	void TearDown() override { run.reset(); }

	void startGame(const std::vector<std::string>& environment = {}) { run->start(environment); }

	std::string gameLog() { return run->log(); }

	void xdotool(const std::string& arguments) { ASSERT_TRUE(run->xdotool(arguments)) << arguments; }

	void click() { ASSERT_TRUE(run->click()); }
	// The pointer to the middle of the window, then a click there.
	void clickInside(const std::string& id) { ASSERT_TRUE(run->clickAt(id, windowSide / 2, windowSide / 2)); }

	std::string windowId() { return run->windowId("Untitled"); }

	std::pair<int, int> windowSize(const std::string& id) { return run->windowSize(id); }

	// F12 held until the new picture is in "data/screenshots" under its name, complete; it is moved to
	// shots/<name>.tga and kept as shots/<name>.png, and returned. A press that reached no window
	// of the game (X's input may still go where a replaced window was: the game ticks past it
	// without a picture) is made once more; a game that is only slow is waited for.
	Image screenshot(const std::string& name) {
		const fs::path folder = work / "data" / "screenshots";
		fs::path found;
		const auto complete = [&] {
			std::error_code ignored;
			for (const auto& entry : fs::directory_iterator(folder, ignored)) {
				// The game writes beside the final name and renames: a picture is whole once it has it.
				if (entry.path().extension() != ".tga") {
					continue;
				}
				std::ifstream in(entry.path(), std::ios::binary);
				unsigned char header[18] = {};
				if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
					continue;
				}
				const int width = header[12] | header[13] << 8;
				const int height = header[14] | header[15] << 8;
				if (fs::file_size(entry.path(), ignored) == 18u + 4u * width * height) {
					found = entry.path();
					return true;
				}
			}
			return false;
		};
		Progress taken = run->press("F12", complete, wait);
		if (taken.passed) {
			taken = run->press("F12", complete, wait);
		}
		EXPECT_TRUE(taken) << "no screenshot for " << name << " " << taken.words() << "\n" << gameLog();
		if (!taken) {
			return Image();
		}
		const fs::path kept = work / "shots" / (name + ".tga");
		fs::rename(found, kept);
		Image image = loadImage(kept);
		savePng(image, work / "shots" / (name + ".png"));
		return image;
	}

	// Whether the game has switched to the scene as often as that (its "newSceneKey: " lines).
	bool switchedTo(const std::string& key, int times) {
		return occurrences(gameLog(), "newSceneKey: " + key + "\n") >= times;
	}

	// The longest wait for what the game does next. It ends as soon as that is done, or once the
	// game has ticked past it; the time is for a game that is only slow (the sanitizer build on a
	// crowded machine, a few ticks a second and a second or more for a new window).
	static constexpr double wait = 300;
};

} // namespace

TEST_F(GameEndToEndTest, APlayerStartsWatersLeavesResumesAndTogglesFullScreen) {
	std::ofstream(work / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << (work / "music.wav").string()
	                                    << "\n";
	startGame({"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + (work / "alsoft.conf").string()});
	// A fresh configuration asks for nine tenths of the screen, 1152 x 921; the game squares it on
	// its first tick.
	std::string id;
	const auto ofSide = [](int side) {
		return [side](std::pair<int, int> size) { return size == std::make_pair(side, side); };
	};
	const Progress squared = run->waitWindow("Untitled", ofSide(windowSide), id, wait);
	ASSERT_TRUE(squared) << "no window of " << windowSide << " x " << windowSide << " " << squared.words()
	                     << " (window " << id << " is " << windowSize(id).first << " x " << windowSize(id).second
	                     << ")\n"
	                     << gameLog();
	const Square window{0, 0, windowSide};

	// The first click on the title scene starts the playing scene (on the release).
	clickInside(id);
	const Progress started = run->waitProgress([&] { return switchedTo("main", 1); }, wait);
	ASSERT_TRUE(started) << "the click started no game " << started.words() << "\n" << gameLog();
	const Image start = screenshot("start");
	ASSERT_EQ(start.width, windowSide);
	ASSERT_EQ(start.height, windowSide);
	const auto startTexels = expectTexelBlocks(start, window);
	expectNoMagenta(start, window);

	// Dragging down raises the camera above the watering height; the wheel zooms in. The press is
	// seen by a tick of its own, however slowly the game ticks (a press and the motion after it
	// seen in one tick move nothing), and so is the motion before the release (the motion of the
	// release's tick moves nothing); the steps between are paced by the reported rate.
	const auto ticked = [&](const char* what) -> testing::AssertionResult {
		const Progress seen = run->ticksFromNow(1, wait);
		return seen ? testing::AssertionSuccess()
		            : testing::AssertionFailure() << "no tick after " << what << " " << seen.words();
	};
	xdotool("mousedown 1");
	ASSERT_TRUE(ticked("the press of the drag")) << gameLog();
	const std::string pace = " sleep " + std::to_string(run->holdTime() / 2);
	std::string drag;
	for (int i = 0; i < 10; i++) {
		drag += " mousemove_relative -- 0 17" + pace;
	}
	xdotool(drag);
	ASSERT_TRUE(ticked("the motion of the drag")) << gameLog();
	xdotool("mouseup 1");
	xdotool("click 4");
	// The camera eases to its new place over about a second and a half of ticks.
	const long eased = run->ticks() + 90;
	const Progress easing = run->waitTicks(eased, wait);
	ASSERT_TRUE(easing) << "the game reached " << run->ticks() << " of " << eased << " ticks " << easing.words() << "\n"
	                    << gameLog();
	const Image watered = screenshot("watered");
	const auto wateredTexels = expectTexelBlocks(watered, window);
	expectNoMagenta(watered, window);
	int changed = 0;
	for (size_t i = 0; i < startTexels.size(); i++) {
		changed += startTexels[i] != wateredTexels[i] ? 1 : 0;
	}
	EXPECT_GT(changed, diorama * diorama / 2) << "the view from above differs from the start";

	// Escape: the title scene, its two pictures as squares as high as the window.
	const Progress left = run->press(
	    "Escape", [&] { return switchedTo("menu", 1); }, wait);
	ASSERT_TRUE(left) << "Escape showed no title scene " << left.words() << "\n" << gameLog();
	const Image title = screenshot("title");
	ASSERT_EQ(title.width, windowSide);
	{
		const fs::path textures = work / "assets" / "textures";
		const Image menu = loadImage(textures / "menu.png");
		const Image clouds = loadImage(textures / "clouds.png");
		ASSERT_GT(menu.width, 0);
		ASSERT_GT(clouds.width, 0);
		std::set<std::array<unsigned char, 3>> cloudColours;
		for (int y = 0; y < clouds.height; y++) {
			for (int x = 0; x < clouds.width; x++) {
				cloudColours.insert({clouds.at(x, y)[0], clouds.at(x, y)[1], clouds.at(x, y)[2]});
			}
		}
		long opaque = 0, opaqueWrong = 0, clear = 0, clearWrong = 0;
		for (int y = 0; y < windowSide; y++) {
			for (int x = 0; x < windowSide; x++) {
				// The texel under the pixel's centre, as nearest filtering picks it.
				const unsigned char* texel = menu.at(static_cast<int>((x + 0.5) * menu.width / windowSide),
				                                     static_cast<int>((y + 0.5) * menu.height / windowSide));
				const unsigned char* pixel = title.at(x, y);
				if (texel[3] == 255) {
					opaque++;
					opaqueWrong += near(pixel, texel, 3) ? 0 : 1;
				} else if (texel[3] == 0) {
					clear++;
					const bool aCloud = std::any_of(cloudColours.begin(), cloudColours.end(),
					                                [&](const auto& c) { return near(pixel, c.data(), 3); });
					clearWrong += aCloud ? 0 : 1;
				}
			}
		}
		EXPECT_GT(opaque, 0);
		EXPECT_GT(clear, 0);
		EXPECT_LT(opaqueWrong, opaque / 1000) << "the menu picture";
		EXPECT_LT(clearWrong, clear / 1000) << "the clouds behind it";
	}

	// A click resumes the playing scene; F11 shows it full screen, a centred square with the
	// monitor's own mode around it. F11 is held until the full-screen window is shown; the
	// pointer is then put inside it, where the keyboard's input goes without a window manager.
	click();
	const Progress resumed = run->waitProgress([&] { return switchedTo("main", 2); }, wait);
	ASSERT_TRUE(resumed) << "the click resumed no game " << resumed.words() << "\n" << gameLog();
	const auto shownAs = [&](int width, int height) {
		return [&, width, height] {
			id = windowId();
			return windowSize(id) == std::make_pair(width, height);
		};
	};
	const Progress full = run->press("F11", shownAs(screenWidth, screenHeight), wait);
	ASSERT_TRUE(full) << "F11 showed no full screen " << full.words() << "\n" << gameLog();
	xdotool("mousemove --window " + id + " " + std::to_string(screenWidth / 2) + " " +
	        std::to_string(screenHeight / 2));
	const Image fullScreen = screenshot("fullscreen");
	ASSERT_EQ(fullScreen.width, screenWidth);
	ASSERT_EQ(fullScreen.height, screenHeight);
	const Square centred{(screenWidth - screenHeight) / 2, 0, screenHeight};
	const auto fullTexels = expectTexelBlocks(fullScreen, centred);
	expectNoMagenta(fullScreen, centred);
	// The resumed scene is the one left, seen from high above as before, not a new one.
	int likeWatered = 0, likeStart = 0;
	for (size_t i = 0; i < fullTexels.size(); i++) {
		likeWatered += near(fullTexels[i].data(), wateredTexels[i].data(), 24) ? 1 : 0;
		likeStart += near(fullTexels[i].data(), startTexels[i].data(), 24) ? 1 : 0;
	}
	EXPECT_GT(likeWatered, likeStart);
	for (const Square& bar : {Square{0, 0, centred.x}, Square{centred.x + centred.side, 0, centred.x}}) {
		std::set<std::array<unsigned char, 3>> colours;
		for (int y = 0; y < screenHeight; y++) {
			for (int x = bar.x; x < bar.x + bar.side; x++) {
				colours.insert({fullScreen.at(x, y)[0], fullScreen.at(x, y)[1], fullScreen.at(x, y)[2]});
			}
		}
		EXPECT_LE(colours.size(), 2u) << "the scene draws nothing beside its square (bar at x " << bar.x << ")";
	}

	// Back to a window, squared again; key 2 turns the debug drawing on: the axis indicators.
	const Progress windowed = run->press("F11", shownAs(windowSide, windowSide), wait);
	ASSERT_TRUE(windowed) << "F11 showed no window of " << windowSide << " x " << windowSide << " " << windowed.words()
	                      << "\n"
	                      << gameLog();
	// The new window took the focus anew: a click inside it gives the input back. Key 2 is held
	// until a tick has seen it, however slowly the game ticks: the picture comes after.
	clickInside(id);
	const Progress debugOn = run->pressSeen("2", wait);
	ASSERT_TRUE(debugOn) << "no tick saw key 2 " << debugOn.words() << "\n" << gameLog();
	const Image debug = screenshot("debug");
	ASSERT_EQ(debug.width, windowSide);
	// The transforms' axes in the diorama (red x, blue z; the grass hides no pure red or blue),
	// and the UI layer's outline drawn by its debug view, over the picture at the window's own
	// resolution (its second pass), along the window's edges.
	EXPECT_EQ(countColour(watered, window, {1, 0, 0}), 0);
	EXPECT_EQ(countColour(watered, window, {0, 0, 1}), 0);
	EXPECT_GT(countColour(debug, window, {1, 0, 0}), diorama) << "red x axes";
	EXPECT_GT(countColour(debug, window, {0, 0, 1}), diorama) << "blue z axes";
	EXPECT_GT(countColour(debug, Square{0, 0, 2}, {0, 1, 0}), 0) << "the UI layer's outline";

	// Enough ticks for the fade to be heard: by then the music's gain is 0.3 or more.
	constexpr long fadeTicks = 300;
	const Progress fading = run->waitTicks(fadeTicks, 2 * wait);
	ASSERT_TRUE(fading) << "the game reached " << run->ticks() << " of " << fadeTicks << " ticks " << fading.words()
	                    << "\n"
	                    << gameLog();

	// Closing the window ends the loop; the program shuts down in order.
	ASSERT_TRUE(run->closeAndWait("Untitled", 120)) << "the game did not exit within 120 s of the request to close: "
	                                                << run->game->state() << "\n"
	                                                << gameLog();
	EXPECT_TRUE(WIFEXITED(run->game->status)) << gameLog();
	EXPECT_EQ(WEXITSTATUS(run->game->status), 0) << gameLog();
	const std::string log = gameLog();
	EXPECT_NE(log.find("*** Vesk Destruction ***"), std::string::npos);
	EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
	EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;
	// In the sanitizer build the whole session runs checked, its leak check at the exit included.
	EXPECT_EQ(sanitizerReport(log), "") << log;

	// The music: silent at first, then rising with the gain, 0.001 per tick. The game ticks
	// slower than real time on a busy machine, so the recording (made in real time) is judged
	// against the ticks the game reports, not against its length. The gain is the same at the
	// recording's end as at the last tick: the loop's last tick left it there.
	const std::vector<long> counts = tickCounts(log);
	ASSERT_GE(counts.size(), 2u) << log;
	long reported = 0;
	for (long count : counts) {
		reported += count;
	}
	// After the last report the game ticked less than a second more: at most about as often as
	// in the seconds before it, or as the 60 a second it aims at (a slowed game may catch up).
	const long lastRate = std::max({counts.back(), counts[counts.size() - 2], 60L});
	const Recording music = readRecording(work / "music.wav");
	ASSERT_GT(music.frames(), 0u) << "no recording";
	const Recording tune = readRecording(work / "assets" / "audio" / "bgm.ogg");
	ASSERT_GT(tune.frames(), 0u);
	const auto audible = [&](size_t frame) {
		for (int c = 0; c < music.channels; c++) {
			if (std::abs(music.samples[frame * music.channels + c]) >= 1e-4f) {
				return true;
			}
		}
		return false;
	};
	size_t onset = 0;
	while (onset < music.frames() && !audible(onset)) {
		onset++;
	}
	ASSERT_LT(onset, music.frames()) << "no music was heard";
	size_t end = music.frames();
	while (end > onset && !audible(end - 1)) {
		end--;
	}
	const size_t second = static_cast<size_t>(music.rate);
	ASSERT_GT(end - onset, 3 * second) << "the recording is too short to hear the fade";
	// The last two seconds heard: the gain then rose to its last value, by the ticks of about two
	// seconds at the rate reported last (RMS of a straight rise from g0 to g1).
	const std::pair<double, double> tuneLevel = levelRange(tune, 2.0);
	const double late = rms(music, end - 2 * second, end);
	// The rate the player hears, written out rather than taken from the game's own constant, so
	// that a wrong constant is caught too.
	constexpr double fadePerTick = 0.001;
	const auto rampLevel = [&](long lastTick) {
		const double g1 = std::min(1.0, fadePerTick * static_cast<double>(lastTick));
		const double g0 = std::max(0.0, g1 - fadePerTick * 2.0 * static_cast<double>(lastRate));
		return std::sqrt((g0 * g0 + g0 * g1 + g1 * g1) / 3);
	};
	const double lowest = rampLevel(reported) * tuneLevel.first;
	const double highest = rampLevel(reported + lastRate) * tuneLevel.second;
	std::ostringstream figures;
	figures << "ticks reported " << reported << " (last second " << counts.back() << "); the last 2 s heard at " << late
	        << ", expected from " << lowest << " to " << highest << " (the tune's own level over 2 s from "
	        << tuneLevel.first << " to " << tuneLevel.second << ")";
	std::cout << figures.str() << "\n";
	EXPECT_GE(reported, fadeTicks);
	// Within a tenth either way for what the mixer's panning and the quantisation may change.
	EXPECT_GT(late, lowest * 0.9) << figures.str();
	EXPECT_LT(late, highest * 1.1) << figures.str();
	// The first half second heard is quiet beside the end: at most the gain of the ticks of its
	// first moments.
	const double early = rms(music, onset, onset + second / 2);
	EXPECT_LT(early * 3, late) << early << " at first; " << figures.str();
}

TEST_F(GameEndToEndTest, TheProgramExportsNvOptimusEnablementHoldingOne) {
	const std::string program = VESK_GAME_PROGRAM;
	const std::string symbols = commandOutput("nm -D --defined-only '" + program + "'");
	const size_t line = symbols.find(" NvOptimusEnablement\n");
	ASSERT_NE(line, std::string::npos) << symbols;
	const size_t start = symbols.rfind('\n', line) + 1;
	std::istringstream fields(symbols.substr(start, line - start));
	std::string address, kind;
	fields >> address >> kind;
	EXPECT_EQ(kind, "D") << "an initialised data symbol";
	// Its four bytes in the file, read through objdump from its address.
	const unsigned long at = std::stoul(address, nullptr, 16);
	const std::string dump = commandOutput("objdump -s --start-address=" + std::to_string(at) +
	                                       " --stop-address=" + std::to_string(at + 4) + " '" + program + "'");
	std::ostringstream expected;
	expected << std::hex << at << " 01000000";
	EXPECT_NE(dump.find(expected.str()), std::string::npos) << dump;
}

// The window of the moment may be none: while full screen replaces the window no window has the
// title, and the id found is empty. Such an id is no window, never an error: its size is 0 x 0,
// there is nothing to close and nowhere to click. The root window is the one whose size is known.
TEST(GameWindowIds, AnIdThatNamesNoWindowIsNoWindow) {
	for (const char* tool : {"Xvfb", "xdotool"}) {
		if (!haveProgram(tool)) {
			GTEST_SKIP() << "needs " << tool;
		}
	}
	GameRun run(fs::absolute("ids"), 320, 240);
	ASSERT_FALSE(run.display->name.empty()) << readText(fs::absolute("ids") / "xvfb.log");
	std::string root = commandOutput("DISPLAY=" + run.display->name + " xdotool search --maxdepth 0 '' 2>/dev/null");
	root = root.substr(0, root.find('\n'));
	EXPECT_EQ(run.windowSize(root), std::make_pair(320, 240)) << "root window \"" << root << "\"";
	for (const std::string id : {"", "Soak", "12x", "-1", " 12", "99999999999999999999999"}) {
		SCOPED_TRACE("id \"" + id + "\"");
		EXPECT_EQ(run.windowSize(id), std::make_pair(0, 0));
		EXPECT_FALSE(run.requestClose(id));
		EXPECT_FALSE(run.clickAt(id, 1, 1));
	}
}
