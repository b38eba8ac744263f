// The game as a player meets it: the real program in a scratch folder (the committed assets
// linked, data/ fresh), under a virtual X display of its own, driven with xdotool: the title
// scene, a click, a drag, the wheel, Escape, a click again, F11 twice, key 2, each followed by an
// F12 screenshot whose pixels are checked; its music recorded by OpenAL's wave writer; in the
// sanitizer build, no report from start to exit. Also the entry point's exported
// NvOptimusEnablement. Bad content is GameBadContent's. Needs Xvfb and xdotool; each test starts
// and stops its own display (GameRun).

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

// RMS level of the samples (all channels) in [from, to) seconds.
double rms(const std::vector<float>& samples, int channels, int rate, double from, double to) {
	const size_t begin = std::min(samples.size(), static_cast<size_t>(from * rate) * channels);
	const size_t end = std::min(samples.size(), static_cast<size_t>(to * rate) * channels);
	double sum = 0;
	for (size_t i = begin; i < end; i++) {
		sum += static_cast<double>(samples[i]) * samples[i];
	}
	return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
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

	void key(const std::string& name) { ASSERT_TRUE(run->key(name)) << name; }
	void click() { ASSERT_TRUE(run->click()); }
	// The pointer to the middle of the window, then a click there.
	void clickInside(const std::string& id) { ASSERT_TRUE(run->clickAt(id, windowSide / 2, windowSide / 2)); }

	std::string windowId() { return run->windowId("Untitled"); }

	std::pair<int, int> windowSize(const std::string& id) { return run->windowSize(id); }

	// F12, then the new picture in "data/screenshots", complete, moved to shots/<name>.tga and
	// kept as shots/<name>.png; returns it.
	Image screenshot(const std::string& name) {
		const fs::path folder = work / "data" / "screenshots";
		key("F12");
		fs::path found;
		const bool complete = waitFor(
		    [&] {
			    std::error_code ignored;
			    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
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
		    },
		    10);
		EXPECT_TRUE(complete) << "no screenshot for " << name << "\n" << gameLog();
		if (!complete) {
			return Image();
		}
		const fs::path kept = work / "shots" / (name + ".tga");
		fs::rename(found, kept);
		Image image = loadImage(kept);
		savePng(image, work / "shots" / (name + ".png"));
		return image;
	}
};

} // namespace

TEST_F(GameEndToEndTest, APlayerStartsWatersLeavesResumesAndTogglesFullScreen) {
	std::ofstream(work / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << (work / "music.wav").string()
	                                    << "\n";
	startGame({"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + (work / "alsoft.conf").string()});
	std::string id;
	ASSERT_TRUE(waitFor(
	    [&] {
		    id = windowId();
		    return !id.empty();
	    },
	    20))
	    << gameLog();
	// A fresh configuration asks for nine tenths of the screen, 1152 x 921; the game squares it.
	ASSERT_TRUE(waitFor([&] { return windowSize(id) == std::make_pair(windowSide, windowSide); }, 10))
	    << windowSize(id).first << " x " << windowSize(id).second;
	// The game's first ticks have run: the music plays from here on.
	const double playing = now();
	const Square window{0, 0, windowSide};

	// The first click on the title scene starts the playing scene.
	clickInside(id);
	sleepFor(0.5);
	const Image start = screenshot("start");
	ASSERT_EQ(start.width, windowSide);
	ASSERT_EQ(start.height, windowSide);
	const auto startTexels = expectTexelBlocks(start, window);
	expectNoMagenta(start, window);

	// Dragging down raises the camera above the watering height; the wheel zooms in.
	std::string drag = "mousedown 1 sleep 0.1";
	for (int i = 0; i < 10; i++) {
		drag += " mousemove_relative -- 0 17 sleep 0.05";
	}
	xdotool(drag + " sleep 0.1 mouseup 1");
	xdotool("click 4");
	sleepFor(1.5);
	const Image watered = screenshot("watered");
	const auto wateredTexels = expectTexelBlocks(watered, window);
	expectNoMagenta(watered, window);
	int changed = 0;
	for (size_t i = 0; i < startTexels.size(); i++) {
		changed += startTexels[i] != wateredTexels[i] ? 1 : 0;
	}
	EXPECT_GT(changed, diorama * diorama / 2) << "the view from above differs from the start";

	// Escape: the title scene, its two pictures as squares as high as the window.
	key("Escape");
	sleepFor(0.5);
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
	// monitor's own mode around it.
	click();
	sleepFor(0.3);
	key("F11");
	sleepFor(1.0);
	const Image full = screenshot("fullscreen");
	ASSERT_EQ(full.width, screenWidth);
	ASSERT_EQ(full.height, screenHeight);
	const Square centred{(screenWidth - screenHeight) / 2, 0, screenHeight};
	const auto fullTexels = expectTexelBlocks(full, centred);
	expectNoMagenta(full, centred);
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
				colours.insert({full.at(x, y)[0], full.at(x, y)[1], full.at(x, y)[2]});
			}
		}
		EXPECT_LE(colours.size(), 2u) << "the scene draws nothing beside its square (bar at x " << bar.x << ")";
	}

	// Back to a window, squared again; key 2 turns the debug drawing on: the axis indicators.
	key("F11");
	ASSERT_TRUE(waitFor(
	    [&] {
		    id = windowId();
		    return !id.empty() && windowSize(id) == std::make_pair(windowSide, windowSide);
	    },
	    10));
	// The new window took the focus anew: a click inside it gives the input back.
	clickInside(id);
	sleepFor(0.3);
	key("2");
	sleepFor(0.3);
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

	// Long enough a recording for the fade to be measured.
	sleepFor(std::max(0.0, playing + 11.0 - now()));

	// Closing the window ends the loop; the program shuts down in order.
	ASSERT_TRUE(run->requestClose(id));
	ASSERT_TRUE(run->waitExit(20)) << gameLog();
	EXPECT_TRUE(WIFEXITED(run->game->status)) << gameLog();
	EXPECT_EQ(WEXITSTATUS(run->game->status), 0) << gameLog();
	const std::string log = gameLog();
	EXPECT_NE(log.find("*** Vesk Destruction ***"), std::string::npos);
	EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
	EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;
	// In the sanitizer build the whole session runs checked, its leak check at the exit included.
	EXPECT_EQ(sanitizerReport(log), "") << log;

	// The music: silent at first, then rising with the gain, 0.001 per tick.
	SF_INFO info{};
	SNDFILE* wave = sf_open((work / "music.wav").c_str(), SFM_READ, &info);
	ASSERT_NE(wave, nullptr) << sf_strerror(nullptr);
	std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
	samples.resize(static_cast<size_t>(sf_readf_float(wave, samples.data(), info.frames)) * info.channels);
	sf_close(wave);
	size_t onset = 0;
	while (onset < samples.size() && std::abs(samples[onset]) < 1e-4f) {
		onset++;
	}
	ASSERT_LT(onset, samples.size()) << "no music was heard";
	const double onsetTime = static_cast<double>(onset / info.channels) / info.samplerate;
	const double length = static_cast<double>(samples.size() / info.channels) / info.samplerate;
	ASSERT_GT(length - onsetTime, 9.0) << "the recording is too short to hear the fade";
	const double early = rms(samples, info.channels, info.samplerate, onsetTime, onsetTime + 2);
	const double middle = rms(samples, info.channels, info.samplerate, onsetTime + 4, onsetTime + 6);
	const double late = rms(samples, info.channels, info.samplerate, onsetTime + 7, onsetTime + 9);
	EXPECT_LT(early * 2.5, middle) << early << " then " << middle;
	EXPECT_LT(middle * 1.3, late) << middle << " then " << late;
	// At full gain the tune's level is about 0.12; 9 s in, the gain is not past a half yet.
	EXPECT_LT(late, 0.1);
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
