// Bad content against the real program: one row per kind of file the game reads (the scenario,
// asset entries of every type, sampler definitions, images, OBJ meshes, sounds, fonts, the
// render-surface shader, conversations, the settings), each with one file broken in a scratch
// copy of assets/ and data/; and rows for what the game writes and where it draws: a full data
// folder (a small file system of its own, which needs root's right to mount; passed over, and
// said so, without it) at the first start and at F12, F12 under a file-size limit, part files
// left by writes that did not finish, two copies started at once in a fresh folder, and a window
// resized past what the driver draws. Each row states its outcome:
//   - runs: the game starts, ticks (and, where the row says so, starts the playing scene), closes
//     when asked and exits with 0, having said exactly the row's messages as many times as
//     stated, and no error;
//   - ends: a reported error ends the program through the error switch ("Ending the program: "
//     and the message, then an abort);
//   - exits with 1: the OBJ reader's text on the standard error stream and the status 1.
// No row may crash otherwise, hang (each has a time limit) or draw a sanitizer report. The rows
// run in parallel, each on an X server of its own, and each run stops as soon as its outcome is
// known. Needs Xvfb and xdotool.

#include "GameRun.h"

#include "audio/SoundFixtures.h"
#include "render/ImageFixtures.h"
#include "support/PartFiles.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace gamerun;
using partfiles::endedProcess;
using partfiles::partName;

namespace {

// A small screen and window keep each run cheap; a window that is not square shows the first tick.
constexpr int screenWidth = 320;
constexpr int screenHeight = 240;
const char* const settings = R"({"resolution": {"x": 160, "y": 120}})";
// From start to exit; a row that takes longer hangs (generous: the sanitizer build on a busy
// machine starts slowly, and a row that ends stops the wait at once).
constexpr double timeLimit = 120;

enum class Outcome { Runs, Ends, ExitsWith1 };

struct Message {
	std::string text;
	// How often a run that goes on says it; a run that ends need only say it.
	int times = 1;
};

struct Row {
	std::string name;
	// Breaks one file of the scratch folder.
	std::function<void(const fs::path&)> breakFiles;
	// The row clicks the title scene, which builds the playing scene.
	bool play;
	Outcome outcome;
	// For a row that ends, the first one is the text of the error that ends it.
	std::vector<Message> messages;
	// What the row does to the running game after its first ticks (and the click), before the
	// request to close; the game may end during it.
	std::function<void(GameRun&, const std::string& window)> act = nullptr;
	// Bytes left free in data/, which is then a small file system of its own, filled up to that
	// (-1: an ordinary folder).
	long dataRoom = -1;
	// A second copy of the game started at the same moment, in the same folders.
	bool twin = false;
	// Looks at the folder once the game has ended: what is wrong, or nothing.
	std::function<std::string(const fs::path& work)> afterwards = nullptr;
};

// ---- Files made here.

void writeFile(const fs::path& path, const std::string& bytes) {
	fs::create_directories(path.parent_path());
	fs::remove(path);
	std::ofstream(path, std::ios::binary) << bytes;
}

void cutTo(const fs::path& path, size_t size) {
	writeFile(path, readText(path).substr(0, size));
}

void makePipe(const fs::path& path) {
	fs::remove(path);
	ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
}

void makeFolder(const fs::path& path) {
	fs::remove(path);
	fs::create_directories(path);
}

void put32(std::string& bytes, uint32_t value) {
	for (int shift = 24; shift >= 0; shift -= 8) {
		bytes.push_back(static_cast<char>(value >> shift));
	}
}

uint32_t crc32(const std::string& bytes) {
	uint32_t crc = 0xffffffffu;
	for (unsigned char byte : bytes) {
		crc ^= byte;
		for (int bit = 0; bit < 8; bit++) {
			crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
		}
	}
	return ~crc;
}

std::string pngChunk(const std::string& type, const std::string& data) {
	std::string chunk;
	put32(chunk, static_cast<uint32_t>(data.size()));
	const std::string body = type + data;
	chunk += body;
	put32(chunk, crc32(body));
	return chunk;
}

// The rows as zlib data in stored (uncompressed) blocks.
std::string zlibStored(const std::string& raw) {
	std::string out = "\x78\x01";
	size_t at = 0;
	do {
		const size_t length = std::min<size_t>(raw.size() - at, 65535);
		const bool last = at + length == raw.size();
		out.push_back(last ? 1 : 0);
		out.push_back(static_cast<char>(length & 0xff));
		out.push_back(static_cast<char>(length >> 8));
		out.push_back(static_cast<char>(~length & 0xff));
		out.push_back(static_cast<char>((~length >> 8) & 0xff));
		out += raw.substr(at, length);
		at += length;
	} while (at < raw.size());
	uint32_t a = 1, b = 0;
	for (unsigned char byte : raw) {
		a = (a + byte) % 65521;
		b = (b + a) % 65521;
	}
	put32(out, b << 16 | a);
	return out;
}

// A PNG of the given header whose rows (each with its filter byte) are given whole.
std::string png(uint32_t width, uint32_t height, int bitDepth, int colourType, const std::string& rows) {
	std::string header;
	put32(header, width);
	put32(header, height);
	header += {static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
	return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) + pngChunk("IDAT", zlibStored(rows)) + pngChunk("IEND", "");
}

// A 4 x 4 RGB picture of 16 bits per channel, a different colour in every pixel.
std::string sixteenBitPng() {
	std::string rows;
	for (int y = 0; y < 4; y++) {
		rows.push_back(0);
		for (int x = 0; x < 4; x++) {
			for (int c = 0; c < 3; c++) {
				const int value = (x * 4 + y) * 4000 + c * 900;
				rows += {static_cast<char>(value >> 8), static_cast<char>(value & 0xff)};
			}
		}
	}
	return png(4, 4, 16, 2, rows);
}

// Bytes that are no file format, the same every run.
std::string garbage(size_t size) {
	std::string bytes(size, '\0');
	uint32_t state = 2463534242u;
	for (char& byte : bytes) {
		state ^= state << 13;
		state ^= state >> 17;
		state ^= state << 5;
		byte = static_cast<char>(state >> 24);
	}
	return bytes;
}

// ---- The scenario, edited as JSON.

Json::Value readJson(const fs::path& path) {
	Json::Value root;
	std::istringstream(readText(path)) >> root;
	return root;
}

void writeJson(const fs::path& path, const Json::Value& root) {
	writeFile(path, root.toStyledString());
}

Json::Value parsed(const std::string& text) {
	Json::Value value;
	std::istringstream(text) >> value;
	return value;
}

fs::path scenarioPath(const fs::path& work) {
	return work / "assets" / "scenario.json";
}

void editAssets(const fs::path& work, const std::function<void(Json::Value&)>& edit) {
	Json::Value root = readJson(scenarioPath(work));
	edit(root["assets"]);
	writeJson(scenarioPath(work), root);
}

Json::Value* entry(Json::Value& assets, const std::string& type, const std::string& id) {
	for (Json::Value& element : assets) {
		if (element["type"] == type && element["id"] == id) {
			return &element;
		}
	}
	ADD_FAILURE() << "no " << type << " " << id << " in the committed scenario";
	static Json::Value none;
	return &none;
}

// The row's file: the entry of the type and id gets the member as JSON text (null removes it).
std::function<void(const fs::path&)> setMember(const std::string& type, const std::string& id,
                                               const std::string& member, const std::string& json) {
	return [=](const fs::path& work) {
		editAssets(work, [&](Json::Value& assets) {
			Json::Value* found = entry(assets, type, id);
			if (json == "null") {
				found->removeMember(member);
			} else {
				(*found)[member] = parsed(json);
			}
		});
	};
}

std::function<void(const fs::path&)> removeEntry(const std::string& type, const std::string& id) {
	return [=](const fs::path& work) {
		editAssets(work, [&](Json::Value& assets) {
			Json::Value kept(Json::arrayValue);
			for (const Json::Value& element : assets) {
				if (!(element["type"] == type && element["id"] == id)) {
					kept.append(element);
				}
			}
			assets = kept;
		});
	};
}

std::function<void(const fs::path&)> addEntry(const std::string& json) {
	return [=](const fs::path& work) { editAssets(work, [&](Json::Value& assets) { assets.append(parsed(json)); }); };
}

std::function<void(const fs::path&)> writeAt(const std::string& file, const std::string& bytes) {
	return [=](const fs::path& work) { writeFile(work / file, bytes); };
}

// A sampler entry "SAMPLED" whose definition "assets/textures/sampled.def" holds the text.
std::function<void(const fs::path&)> samplerWith(const std::string& definition) {
	return [=](const fs::path& work) {
		addEntry(R"({"id": "SAMPLED", "type": "textureSampler", "src": "sampled.def"})")(work);
		if (!definition.empty()) {
			writeFile(work / "assets" / "textures" / "sampled.def", definition);
		}
	};
}

// A conversation "TALK" in the scenario.
std::function<void(const fs::path&)> conversation(const std::string& members) {
	return addEntry(R"({"id": "TALK", "type": "conversation", )" + members + "}");
}

const std::string scenario = "assets/scenario.json";
const std::string menuPng = "assets/textures/menu.png";
const std::string potObj = "assets/meshes/pot.obj";
const std::string bgm = "assets/audio/bgm.ogg";
const std::string font = "assets/engine basics/OpenSans-Regular.ttf";
const std::string fontPath = "assets/fonts/../engine basics/OpenSans-Regular.ttf";
const std::string config = "data/config.json";
const std::string definition = "assets/textures/sampled.def";
const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

const std::string inScenario = " in \"assets/scenario.json\"";
const std::string scenarioUnparsed = "JSON parse failed: \"assets/scenario.json\": ";
std::string assetWhere(const std::string& id, const std::string& type) {
	return "Asset \"" + id + "\" of type \"" + type + "\"" + inScenario;
}
const std::string talk = "Conversation \"TALK\"" + inScenario;
const std::string soundUnopened = "Sound file \"assets/audio/bgm.ogg\" could not be opened: ";
const std::string streamSilent = "Sound stream \"assets/audio/bgm.ogg\" will not play: it holds no sound";
const std::string menuUndecoded = "Texture \"assets/textures/menu.png\" could not be decoded: ";

// ---- Rows that act on the running game or on its data folder.

// Holds F12 until the picture is saved or refused, or the game ends: however long a frame takes, a
// tick sees the press (one that saw the press and its release would take it as a release only).
void screenshot(GameRun& run) {
	run.press(
	    "F12",
	    [&] {
		    const std::string log = run.log();
		    return log.find("Screenshot \"") != std::string::npos || log.find("\" not saved") != std::string::npos;
	    },
	    30);
}

// The names in a folder of the row's data, sorted; "(none)" when it is not there.
std::string namesIn(const fs::path& folder) {
	std::error_code error;
	if (!fs::is_directory(folder, error)) {
		return "(none)";
	}
	std::vector<std::string> names;
	for (const auto& entry : fs::directory_iterator(folder)) {
		names.push_back(entry.path().filename().string());
	}
	std::sort(names.begin(), names.end());
	std::string text;
	for (const std::string& name : names) {
		text += (text.empty() ? "" : " ") + name;
	}
	return text;
}

// Nothing but the folders and the filler is in the full data folder: no settings file, no part.
std::string nothingWritten(const fs::path& work) {
	const std::string names = namesIn(work / "data");
	const std::string screenshots = namesIn(work / "data/screenshots");
	if (names != "filler images screenshots" || !screenshots.empty()) {
		return "data/ holds \"" + names + "\", data/screenshots \"" + screenshots + "\"";
	}
	return "";
}

const int heldSide = 200;

// The playing scene's window resized past what the driver draws, then, once the game has held it,
// to a size of the screen, and a screenshot. Without a window manager nothing stops the resize
// reaching the driver before the game sees it when it comes while a frame is being drawn (the
// driver reads the window's size again at each viewport); the game ticks twice a second here, so
// that it comes between frames, where the game holds it.
void oversizedWindow(GameRun& run, const std::string& window) {
	const auto running = [&] { return run.game->running(); };
	run.hold = 1.5;
	const std::pair<int, int> size = run.windowSize(window);
	run.clickAt(window, size.first / 2, size.second / 2);
	waitFor([&] { return !running() || run.log().find("newSceneKey: main") != std::string::npos; }, 30);
	// Two reports of the frame count: the playing scene's first, slow frames are drawn.
	const auto reports = [&] { return occurrences(run.log(), "FPS\n"); };
	const auto twoReports = [&] {
		const int before = reports();
		waitFor([&] { return !running() || reports() >= before + 2; }, 30);
	};
	twoReports();
	run.xdotool("windowsize " + window + " 32767 32767");
	waitFor(
	    [&] {
		    const std::pair<int, int> now = run.windowSize(window);
		    return !running() || (now.first > 0 && now.first < 32767 && now.second < 32767);
	    },
	    30);
	run.xdotool("windowsize " + window + " " + std::to_string(heldSide) + " " + std::to_string(heldSide));
	waitFor([&] { return !running() || run.windowSize(window) == std::make_pair(heldSide, heldSide); }, 30);
	// A frame of the large window takes seconds; the key is held for longer than a frame.
	twoReports();
	screenshot(run);
}

// Below the size of a screenshot of a window of 240 x 240 (225 KiB), above the settings and the
// log of a run.
constexpr rlim_t screenshotSizeLimit = 160 * 1024;

// The one screenshot has the window's size in its header and every pixel after it.
std::string saneScreenshot(const fs::path& work) {
	const fs::path folder = work / "data/screenshots";
	const std::string names = namesIn(folder);
	if (names.find(' ') != std::string::npos || names.size() < 5 || names.substr(names.size() - 4) != ".tga") {
		return "data/screenshots holds \"" + names + "\", not one picture";
	}
	const std::string bytes = readText(folder / names);
	const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes.at(i)); };
	const int width = at(12) | at(13) << 8, height = at(14) | at(15) << 8;
	const size_t expected = 18 + size_t(heldSide) * heldSide * 4;
	if (bytes.size() < 18 || width != heldSide || height != heldSide || bytes.size() != expected) {
		return "the screenshot is " + std::to_string(width) + " x " + std::to_string(height) + " in " +
		       std::to_string(bytes.size()) + " bytes, not " + std::to_string(heldSide) + " x " +
		       std::to_string(heldSide) + " in " + std::to_string(expected);
	}
	return "";
}

std::vector<Row> rows() {
	const Outcome runs = Outcome::Runs, ends = Outcome::Ends, exits1 = Outcome::ExitsWith1;
	return {
	    // The scenario.
	    {"scenario: not JSON", writeAt(scenario, R"({"assets": [ {"id": "MENU", )"), false, ends, {{scenarioUnparsed}}},
	    {"scenario: empty", writeAt(scenario, ""), false, ends, {{scenarioUnparsed + "* Line 1, Column 1"}}},
	    // Comments are allowed, but not what JsonCpp's newer reader also takes by default.
	    {"scenario: a trailing comma",
	     writeAt(scenario, R"({"assets": [],})"),
	     false,
	     ends,
	     {{scenarioUnparsed + "* Line 1, Column 15"}}},
	    {"scenario: a byte-order mark",
	     writeAt(scenario, "\xEF\xBB\xBF{\"assets\": []}"),
	     false,
	     ends,
	     {{scenarioUnparsed + "* Line 1, Column 1"}}},
	    {"scenario: not an object",
	     writeAt(scenario, R"([{"id": "MENU", "type": "texture"}])"),
	     false,
	     ends,
	     {{"Scenario \"assets/scenario.json\" is not a JSON object; no asset is read."}}},
	    {"scenario: only null, every id the title needs missing",
	     writeAt(scenario, "null"),
	     false,
	     runs,
	     {{"Texture \"MENU\" not found."},
	      {"Texture \"CLOUDS\" not found."},
	      {"Audio \"BGM\" not found."},
	      {"Font \"DEFAULT\" not found."},
	      {"No asset of type \"texture\" found.", 2},
	      {"No asset of type \"audio\" found."},
	      {"No asset of type \"font\" found."}}},
	    {"scenario: \"assets\" not an array",
	     writeAt(scenario, R"({"assets": {"id": "MENU", "type": "texture"}})"),
	     false,
	     ends,
	     {{"Scenario \"assets/scenario.json\": \"assets\" is not an array; no asset is read."}}},
	    {"scenario: an element not an object",
	     addEntry("7"),
	     false,
	     ends,
	     {{"Scenario \"assets/scenario.json\": element 13 of \"assets\" is not a JSON object; asset not allocated."}}},
	    {"scenario: an unknown type",
	     addEntry(R"({"id": "X", "type": "sprite"})"),
	     false,
	     ends,
	     {{"Asset type \"sprite\" is unregistered; asset not allocated."}}},
	    {"scenario: a type in other letter case",
	     addEntry(R"({"id": "X", "type": "Texture", "src": "menu.png"})"),
	     false,
	     ends,
	     {{"Asset type \"Texture\" is unregistered; asset not allocated."}}},
	    {"scenario: an entry without a type",
	     addEntry(R"({"id": "X", "src": "menu.png"})"),
	     false,
	     ends,
	     {{"Asset type \"NO_TYPE\" is unregistered; asset not allocated."}}},
	    {"scenario: a type of the wrong kind",
	     addEntry(R"({"id": "X", "type": ["texture"]})"),
	     false,
	     ends,
	     {{"Asset type \"NO_TYPE\" is unregistered; asset not allocated."},
	      {"Asset entry" + inScenario + ": \"type\" is not a text; \"NO_TYPE\" is used."}}},
	    {"scenario: an id of the wrong kind",
	     addEntry(R"({"id": {"name": "X"}, "type": "texture", "src": "menu.png"})"),
	     false,
	     runs,
	     {{"Asset entry" + inScenario + ": \"id\" is not a text; \"NO_ID\" is used."}}},
	    {"scenario: a texture listed twice",
	     addEntry(R"({"id": "MENU", "type": "texture", "src": "clouds.png"})"),
	     true,
	     runs,
	     {{"Scenario \"assets/scenario.json\": asset \"MENU\" of type \"texture\" is listed again; the later entry "
	       "replaces the earlier one."}}},
	    {"scenario: the title's picture missing",
	     removeEntry("texture", "MENU"),
	     false,
	     runs,
	     {{"No asset with the id \"MENU\" found for type \"texture\"."}, {"Texture \"MENU\" not found."}}},
	    {"scenario: the music missing",
	     removeEntry("audio", "BGM"),
	     true,
	     runs,
	     {{"No asset of type \"audio\" found."}, {"Audio \"BGM\" not found."}}},
	    {"scenario: the font missing",
	     removeEntry("font", "DEFAULT"),
	     true,
	     runs,
	     {{"No asset of type \"font\" found.", 2}, {"Font \"DEFAULT\" not found.", 2}}},
	    {"scenario: the grass texture missing",
	     removeEntry("texture", "GRASS"),
	     true,
	     runs,
	     {{"No asset with the id \"GRASS\" found for type \"texture\"."}, {"Texture \"GRASS\" not found."}}},
	    {"scenario: the pot's mesh missing", removeEntry("mesh", "POT"), true, ends, {{"Mesh \"POT\" not found."}}},
	    {"scenario: missing",
	     [](const fs::path& work) { fs::remove(scenarioPath(work)); },
	     false,
	     ends,
	     {{"File \"assets/scenario.json\" could not be opened for reading."}}},
	    {"scenario: a named pipe",
	     [](const fs::path& work) { makePipe(scenarioPath(work)); },
	     false,
	     ends,
	     {{"File \"assets/scenario.json\" could not be opened for reading."}}},
	    {"assets/: missing",
	     [](const fs::path& work) { fs::remove_all(work / "assets"); },
	     false,
	     ends,
	     {{"could not be opened for reading."}}},

	    // Asset entries of every type.
	    {"texture entry: \"src\" of the wrong kind",
	     setMember("texture", "MENU", "src", R"(["menu.png"])"),
	     false,
	     runs,
	     {{assetWhere("MENU", "texture") + ": \"src\" is not a text; \"NO_TEXTURE\" is used."},
	      {"Loaded texture without a src: Vorrid substitution in effect."}}},
	    {"texture entry: \"nineSliced\" of the wrong kind",
	     setMember("texture", "CLOUDS", "nineSliced", R"("yes")"),
	     false,
	     runs,
	     {{assetWhere("CLOUDS", "texture") + ": \"nineSliced\" is not true or false; false is used."}}},
	    {"texture entry: \"src\" with backslashes",
	     setMember("texture", "MENU", "src", R"("..\\textures\\menu.png")"),
	     false,
	     runs,
	     {}},
	    {"texture entry: \"src\" names no file",
	     setMember("texture", "MENU", "src", R"("missing.png")"),
	     false,
	     ends,
	     {{"Texture \"assets/textures/missing.png\" could not be decoded: the file does not exist"}}},
	    {"audio entry: \"stream\" of the wrong kind",
	     setMember("audio", "BGM", "stream", R"("yes")"),
	     true,
	     runs,
	     {{assetWhere("BGM", "audio") + ": \"stream\" is not true or false; false is used."}}},
	    {"audio entry: \"category\" of the wrong kind",
	     setMember("audio", "BGM", "category", R"({"music": 1})"),
	     false,
	     runs,
	     {{assetWhere("BGM", "audio") + ": \"category\" is not a text; \"other\" is used."}}},
	    {"audio entry: \"src\" names no file",
	     setMember("audio", "BGM", "src", R"("missing.ogg")"),
	     true,
	     runs,
	     {{"Sound file \"assets/audio/missing.ogg\" could not be opened: "},
	      {"Sound stream \"assets/audio/missing.ogg\" will not play: it holds no sound"}}},
	    {"font entry: a size without a number",
	     setMember("font", "DEFAULT", "size", R"("px16")"),
	     false,
	     runs,
	     {{assetWhere("DEFAULT", "font") +
	       ": \"size\" \"px16\" is not a size such as \"16px\", \"50%\" or \"12pt\"; \"5%\" is used."}}},
	    {"font entry: a size of the wrong kind",
	     setMember("font", "DEFAULT", "size", "[24]"),
	     false,
	     runs,
	     {{assetWhere("DEFAULT", "font") + ": \"size\" is not a text; \"5%\" is used."}}},
	    {"font entry: \"src\" names no file",
	     setMember("font", "DEFAULT", "src", R"("missing.ttf")"),
	     false,
	     ends,
	     {{"Couldn't load font: assets/fonts/missing.ttf"}}},
	    {"mesh entry: \"src\" a number naming no file",
	     setMember("mesh", "POT", "src", "5"),
	     false,
	     ends,
	     {{"File \"assets/meshes/5\" could not be opened for reading."}}},
	    {"mesh entry: without \"src\"",
	     setMember("mesh", "POT", "src", "null"),
	     true,
	     runs,
	     {{"Loaded mesh without a src: Cube substitution in effect."}}},
	    {"sampler entry: without \"src\"",
	     addEntry(R"({"id": "SAMPLED", "type": "textureSampler"})"),
	     false,
	     runs,
	     {{"Could not parse texture sampler definition, using vorrid default"}}},

	    // Sampler definitions.
	    {"sampler definition: complete",
	     samplerWith(R"({"t": "menu.png", "u": 8, "v": 8, "w": 16, "h": 16})"),
	     false,
	     runs,
	     {}},
	    {"sampler definition: not JSON",
	     samplerWith(R"({"t": "menu.png", )"),
	     false,
	     runs,
	     {{"Texture sampler definition \"" + definition + "\" could not be parsed: "}}},
	    {"sampler definition: a trailing comma",
	     samplerWith(R"({"t": "menu.png", "u": 8,})"),
	     false,
	     runs,
	     {{"Texture sampler definition \"" + definition + "\" could not be parsed: * Line 1, Column 26"}}},
	    {"sampler definition: not an object",
	     samplerWith(R"(["menu.png"])"),
	     false,
	     runs,
	     {{"Texture sampler definition \"" + definition + "\" is not a JSON object."}}},
	    {"sampler definition: \"t\" of the wrong kind",
	     samplerWith(R"({"t": ["menu.png"]})"),
	     false,
	     runs,
	     {{"\"" + definition + "\": \"t\" is not a text; \"assets/engine basics/img_vorrid.jpg\" is used."}}},
	    {"sampler definition: \"w\" of the wrong kind",
	     samplerWith(R"({"t": "menu.png", "w": "wide"})"),
	     false,
	     runs,
	     {{"\"" + definition + "\": \"w\" is not a number; 256 is used."}}},
	    {"sampler definition: \"h\" beyond the float range",
	     samplerWith(R"({"t": "menu.png", "h": 1e39})"),
	     false,
	     runs,
	     {{"\"" + definition + "\": \"h\" is not a number in the float range; 256 is used."}}},
	    {"sampler definition: without \"t\"", samplerWith(R"({"u": 1})"), false, runs, {}},
	    {"sampler definition: missing",
	     samplerWith(""),
	     false,
	     ends,
	     {{"File \"" + definition + "\" could not be opened for reading."}}},
	    {"sampler definition: \"t\" longer than the system allows",
	     samplerWith(R"({"t": ")" + std::string(5000, 'a') + R"(.png"})"),
	     false,
	     ends,
	     {{"Texture \"assets/textures/" + std::string(5000, 'a') + ".png\" could not be decoded: File name too long"}}},
	    {"sampler definition: \"t\" names no file",
	     samplerWith(R"({"t": "gone.png"})"),
	     false,
	     ends,
	     {{"Texture \"assets/textures/gone.png\" could not be decoded: the file does not exist"}}},

	    // Images.
	    {"image: a PNG cut short",
	     [](const fs::path& work) { cutTo(work / menuPng, 300); },
	     false,
	     ends,
	     {{menuUndecoded}}},
	    {"image: a JPEG cut short",
	     [](const fs::path& work) { cutTo(work / "assets/engine basics/img_vorrid.jpg", 400); },
	     false,
	     ends,
	     {{"Texture \"assets/textures/../engine basics/img_vorrid.jpg\" could not be decoded: "}}},
	    {"image: a PNG of 16 bits per channel", writeAt(menuPng, sixteenBitPng()), false, runs, {}},
	    {"image: a PNG of no columns",
	     writeAt(menuPng, png(0, 4, 8, 2, std::string(4, '\0'))),
	     false,
	     ends,
	     {{menuUndecoded}}},
	    {"image: empty", writeAt(menuPng, ""), false, ends, {{menuUndecoded}}},
	    {"image: larger than the decoder takes",
	     writeAt(menuPng, png(30000, 30000, 8, 2, std::string(1, '\0'))),
	     false,
	     ends,
	     {{menuUndecoded + "too large"}}},
	    {"image: larger than the driver takes",
	     writeAt(menuPng, png(20000, 20000, 8, 0, std::string(1, '\0'))),
	     false,
	     ends,
	     {{"Texture \"assets/textures/menu.png\" is 20000 x 20000 pixels, more than the "},
	      {" a side that the graphics driver takes; it is left empty"}}},
	    {"image: not a picture", writeAt(menuPng, "a picture of a pot"), false, ends, {{menuUndecoded}}},
	    {"image: a folder",
	     [](const fs::path& work) { makeFolder(work / menuPng); },
	     false,
	     ends,
	     {{menuUndecoded + "it is not a regular file"}}},

	    // OBJ meshes.
	    {"OBJ: an index past the end",
	     writeAt(potObj, triangle + "f 1 2 4\n"),
	     false,
	     exits1,
	     {{"OBJ file \"assets/meshes/pot.obj\": a face of shape \"\" names positions that the file does not have (it "
	       "has 3)."}}},
	    {"OBJ: a negative index before the start",
	     writeAt(potObj, triangle + "f -1 -2 -4\n"),
	     false,
	     exits1,
	     {{"names positions that the file does not have (it has 3)."}}},
	    {"OBJ: a normal index past the end",
	     writeAt(potObj, triangle + "vn 0 0 1\nf 1//1 2//1 3//2\n"),
	     false,
	     exits1,
	     {{"names normals that the file does not have (it has 1)."}}},
	    {"OBJ: a texture coordinate index past the end",
	     writeAt(potObj, triangle + "vt 0 0\nf 1/1 2/2 3/1\n"),
	     false,
	     exits1,
	     {{"names texture coordinates that the file does not have (it has 1)."}}},
	    {"OBJ: no normals and no texture coordinates", writeAt(potObj, triangle + "f 1 2 3\n"), true, runs, {}},
	    {"OBJ: a material library that is not there",
	     writeAt(potObj, "mtllib none.mtl\nusemtl clay\n" + triangle + "f 1 2 3\n"),
	     true,
	     runs,
	     {{"OBJ file \"assets/meshes/pot.obj\": "}}},
	    // Never opened: a named pipe would wait for a writer for ever, /dev/zero be read until memory
	    // runs out.
	    {"OBJ: a named pipe",
	     [](const fs::path& work) { makePipe(work / potObj); },
	     false,
	     ends,
	     {{"File \"assets/meshes/pot.obj\" could not be opened for reading."}}},
	    {"OBJ: a material library that is a named pipe",
	     [=](const fs::path& work) {
		     makePipe(work / "assets/meshes/clay.mtl");
		     writeAt(potObj, "mtllib assets/meshes/clay.mtl\nusemtl clay\n" + triangle + "f 1 2 3\n")(work);
	     },
	     true,
	     runs,
	     {{"OBJ file \"assets/meshes/pot.obj\": Material file [ assets/meshes/clay.mtl ] is not a regular file; it is "
	       "not read."}}},
	    {"OBJ: a material library that is /dev/zero",
	     writeAt(potObj, "mtllib /dev/zero\nusemtl clay\n" + triangle + "f 1 2 3\n"),
	     true,
	     runs,
	     {{"OBJ file \"assets/meshes/pot.obj\": Material file [ /dev/zero ] is not a regular file; it is not read."}}},
	    {"OBJ: a line the reader refuses",
	     writeAt(potObj, triangle + "f 0 1 2\n"),
	     false,
	     exits1,
	     {{"zero value for face index"}, {" (OBJ file \"assets/meshes/pot.obj\")"}}},
	    {"OBJ: empty",
	     writeAt(potObj, ""),
	     true,
	     ends,
	     {{"Mesh \"POT\"" + inScenario + " has no mesh to show; it is left out of the scene."}}},
	    {"OBJ: binary garbage",
	     writeAt(potObj, garbage(4096)),
	     true,
	     ends,
	     {{"Mesh \"POT\"" + inScenario + " has no mesh to show; it is left out of the scene."}}},

	    // Sounds: the music, streamed.
	    {"sound: cut short inside its headers",
	     [](const fs::path& work) { cutTo(work / bgm, 200); },
	     true,
	     runs,
	     {{soundUnopened}, {streamSilent}}},
	    {"sound: cut short half-way",
	     [](const fs::path& work) { cutTo(work / bgm, fs::file_size(work / bgm) / 2); },
	     true,
	     runs,
	     {{"Sound file \"assets/audio/bgm.ogg\" does not state its length (a file cut short does not): "}}},
	    {"sound: no channels",
	     [](const fs::path& work) { ASSERT_TRUE(soundfixtures::writeSparseWav((work / bgm).string(), 4410, 0)); },
	     true,
	     runs,
	     {{soundUnopened}, {streamSilent}}},
	    // WAV data: libvorbis's encoder leaks when it writes more than two channels. libsndfile
	    // tells the format from the content, not from the name.
	    {"sound: six channels",
	     [](const fs::path& work) {
		     ASSERT_TRUE(soundfixtures::writeRamp((work / bgm).string(), 22050, 6, 44100, SF_FORMAT_WAV));
	     },
	     true,
	     runs,
	     {}},
	    {"sound: not audio", writeAt(bgm, "a tune for a pot"), true, runs, {{soundUnopened}, {streamSilent}}},
	    {"sound: empty", writeAt(bgm, ""), true, runs, {{soundUnopened}, {streamSilent}}},
	    {"sound: a named pipe",
	     [](const fs::path& work) { makePipe(work / bgm); },
	     true,
	     runs,
	     {{soundUnopened}, {streamSilent}}},

	    // Fonts: the built-in font, which the scenario's "DEFAULT" names too.
	    {"font: not a font",
	     writeAt(font, "Open Sans, more or less"),
	     false,
	     ends,
	     {{"Couldn't load font: " + fontPath}}},
	    {"font: empty", writeAt(font, ""), false, ends, {{"Couldn't load font: " + fontPath}}},
	    {"font: a named pipe",
	     [](const fs::path& work) { makePipe(work / font); },
	     false,
	     ends,
	     {{"Couldn't load font: " + fontPath}}},

	    // The render-surface shader, read when the playing scene is built.
	    {"surface shader: the fragment stage missing",
	     [](const fs::path& work) { fs::remove(work / "assets/RenderSurface_1.frag"); },
	     true,
	     ends,
	     {{"File \"assets/RenderSurface_1.frag\" could not be opened for reading."}}},
	    {"surface shader: a vertex stage that does not compile",
	     writeAt("assets/RenderSurface_1.vert", "#version 150\nin vec3 aVertexPosition;\nvoid main() { gl_Position = "),
	     true,
	     ends,
	     {{"Shader could not be compiled."}}},
	    {"surface shader: stages that do not link",
	     writeAt("assets/RenderSurface_1.vert",
	             "#version 150\nin vec3 aVertexPosition;\nvec4 place(vec3 p);\nvoid main() { gl_Position = "
	             "place(aVertexPosition); }\n"),
	     true,
	     ends,
	     {{"Shader could not be loaded"}}},

	    // Conversations, inside the scenario.
	    {"conversation: complete",
	     conversation(R"("dialogue": [{"speaker": "Pot", "text": ["Water?", "Please."], "triggers": [{"type": "nod"}],
	                  "conditions": [{"type": "dry", "args": {"depth": {"type": "FLOAT", "value": 2}}}]}],
	                  "options": [{"label": "Yes", "convoId": "END"}])"),
	     false,
	     runs,
	     {}},
	    {"conversation: \"dialogue\" an object",
	     conversation(R"("dialogue": {"speaker": "Pot"})"),
	     false,
	     runs,
	     {{talk + ": \"dialogue\" is not an array; no element is used."}}},
	    {"conversation: a dialogue entry that is a text",
	     conversation(R"("dialogue": ["Water?"])"),
	     false,
	     runs,
	     {{talk + ", dialogue entry 0 is not a JSON object; it is skipped."}}},
	    {"conversation: a line that is an object",
	     conversation(R"("dialogue": [{"text": [{"line": "Water?"}]}])"),
	     false,
	     runs,
	     {{talk + ", dialogue entry 0: a line of \"text\" is not a text; it is skipped."}}},
	    {"conversation: a trigger whose \"args\" is a list",
	     conversation(R"("dialogue": [{"triggers": [{"type": "nod", "args": [1]}]}])"),
	     false,
	     runs,
	     {{"Invalid event \"nod\": \"args\" is not an object"}}},
	    {"conversation: an option whose \"convoId\" is a list",
	     conversation(R"("options": [{"convoId": ["A"]}])"),
	     false,
	     runs,
	     {{talk + ", option 0: \"convoId\" is not a text; \"END\" is used."}}},
	    {"conversation: a condition argument of an unknown type",
	     conversation(
	         R"("dialogue": [{"conditions": [{"type": "dry", "args": {"depth": {"type": "VEC3", "value": 1}}}]}])"),
	     false,
	     ends,
	     {{"Invalid argument type"}}},

	    // The settings.
	    {"settings: not JSON",
	     writeAt(config, R"({ "fps": )"),
	     false,
	     ends,
	     {{"JSON parse failed: \"data/config.json\": * Line 1, Column 10"}}},
	    {"settings: nested past the reader's limit",
	     writeAt(config, std::string(1001, '[') + std::string(1001, ']')),
	     false,
	     ends,
	     {{"JSON parse failed: "}}},
	    {"settings: not an object",
	     writeAt(config, "[60]"),
	     false,
	     runs,
	     {{"\"data/config.json\": the settings are not a JSON object; the defaults are used."}}},
	    {"settings: a negative resolution",
	     writeAt(config, R"({"resolution": {"x": -5, "y": -5}})"),
	     false,
	     runs,
	     {{"\"data/config.json\": \"resolution.x\" must be from 1 to 320, the monitor's width; nine tenths of the "
	       "monitor is used."},
	      {"\"data/config.json\": \"resolution.y\" must be from 1 to 240, the monitor's height; nine tenths of the "
	       "monitor is used."}}},
	    {"settings: a resolution larger than the screen",
	     writeAt(config, R"({"resolution": {"x": 40000, "y": 100}})"),
	     false,
	     runs,
	     {{"\"data/config.json\": \"resolution.x\" must be from 1 to 320, the monitor's width; nine tenths of the "
	       "monitor is used."}}},
	    {"settings: a tick rate near 0",
	     writeAt(config, R"({"fps": 0.001})"),
	     false,
	     runs,
	     {{"\"data/config.json\": \"fps\" must be from "}}},
	    {"settings: a tick rate of the wrong kind",
	     writeAt(config, R"({"fps": "fast"})"),
	     false,
	     runs,
	     {{"\"data/config.json\": \"fps\" is not a number; 60 is used."}}},
	    {"settings: gains out of range and of the wrong kind",
	     writeAt(config, R"({"gain": {"master": 1e39, "music": -1, "sfx": "loud"}})"),
	     true,
	     runs,
	     {{"\"data/config.json\": the gain \"master\" must be from 0 to 1; 1 is used."},
	      {"\"data/config.json\": the gain \"music\" must be from 0 to 1; 0 is used."},
	      {"\"data/config.json\": the gain \"sfx\" is not a number and is ignored."}}},
	    {"settings: a folder",
	     [](const fs::path& work) { makeFolder(work / config); },
	     false,
	     ends,
	     {{"\"data/config.json\" is not a regular file and is left alone."}}},
	    {"settings: a named pipe",
	     [](const fs::path& work) { makePipe(work / config); },
	     false,
	     ends,
	     {{"\"data/config.json\" is not a regular file and is left alone."}}},

	    // The files the game writes.
	    {"settings: a full data folder at the first start",
	     [](const fs::path& work) { fs::remove(work / config); },
	     false,
	     runs,
	     {{"\"data/config.json\": the default settings cannot be written: No space left on device"}},
	     nullptr,
	     0,
	     false,
	     nothingWritten},
	    {"settings: two starts at once in a fresh folder",
	     [](const fs::path& work) { fs::remove(work / config); },
	     false,
	     runs,
	     {},
	     nullptr,
	     -1,
	     true,
	     [](const fs::path& work) {
		     return readText(work / config).rfind("{\n\t\"fps\" : 60.0,", 0) == 0 &&
		                    namesIn(work / "data") == "config.json images screenshots"
		                ? ""
		                : "data/ holds \"" + namesIn(work / "data") + "\", config.json:\n" + readText(work / config);
	     }},
	    {"screenshot: a full data folder at F12",
	     [](const fs::path&) {},
	     true,
	     ends,
	     {{"Texture \"data/images/../screenshots/"},
	      {".tga\" cannot be written: No space left on device"},
	      {".tga\" not saved"}},
	     [](GameRun& run, const std::string&) { screenshot(run); },
	     16384,
	     false,
	     [](const fs::path& work) {
		     const std::string names = namesIn(work / "data/screenshots");
		     return names.empty() ? "" : "data/screenshots holds \"" + names + "\"";
	     }},
	    // Under a file-size limit (ulimit -f) the write's signal used to end the game at once, with
	    // no word, and leave its part file. The limit is set once the game runs: its settings and
	    // log fit below it, the screenshot does not.
	    {"screenshot: F12 under a file-size limit",
	     writeAt(config, R"({"resolution": {"x": 240, "y": 240}})"),
	     true,
	     ends,
	     {{"Texture \"data/images/../screenshots/"},
	      {".tga\" cannot be written: File too large"},
	      {".tga\" not saved"}},
	     [](GameRun& run, const std::string&) {
		     const rlimit limit{screenshotSizeLimit, screenshotSizeLimit};
		     if (prlimit(run.pid(), RLIMIT_FSIZE, &limit, nullptr) == 0) {
			     screenshot(run);
		     }
	     },
	     -1,
	     false,
	     [](const fs::path& work) {
		     const std::string names = namesIn(work / "data/screenshots");
		     return names.empty() ? "" : "data/screenshots holds \"" + names + "\"";
	     }},
	    // Part files of writes killed part-way: those of processes that have ended are removed at
	    // the start (one is megabytes for a screenshot, and nothing else would remove them), those
	    // of a process that runs are left.
	    {"data: part files left by writes that did not finish",
	     [](const fs::path& work) {
		     const long ended = endedProcess(), running = getpid();
		     for (const std::string& part : {partName(config, ended, 0), partName("data/screenshots/a.tga", ended, 4),
		                                     partName("data/images/b.tga", ended, 0), partName(config, running, 1)}) {
			     writeFile(work / part, "part");
		     }
	     },
	     false,
	     runs,
	     {},
	     nullptr,
	     -1,
	     false,
	     [](const fs::path& work) {
		     const std::string left = namesIn(work / "data") + "; " + namesIn(work / "data/screenshots") + "; " +
		                              namesIn(work / "data/images");
		     const std::string expected = "config.json " + fs::path(partName(config, getpid(), 1)).filename().string() +
		                                  " images screenshots; ; ";
		     return left == expected ? "" : "data/, its screenshots and images hold \"" + left + "\"";
	     }},
	    {"window: the oversized window",
	     writeAt(config, R"({"resolution": {"x": 160, "y": 120}, "fps": 2})"),
	     false,
	     runs,
	     {{"Window size 32767 x 32767 is larger than the graphics driver draws ("}},
	     oversizedWindow,
	     -1,
	     false,
	     saneScreenshot},
	};
}

// ---- Running a row.

struct Result {
	std::string problem;
	// Why the row could not be run here (it is then passed over, and says so).
	std::string skipped;
	bool hung = false;
	// What a program that did not end was doing when its time ran out.
	std::string hungState;
	int status = 0;
	std::string log;
	double seconds = 0;
	// What the row's look at the folder found wrong.
	std::string afterwards;
	// The second copy's, for a row that starts two.
	bool twinHung = false;
	std::string twinHungState;
	int twinStatus = 0;
	std::string twinLog;
};

// data/ as a file system of its own of 1 MiB, holding what the folder held, then filled up to the
// given room. Needs the right to mount (root); what stops it otherwise, or nothing.
std::string mountSmallDataFolder(const fs::path& work, long room) {
	const fs::path data = work / "data";
	const fs::path before = work / "data-before";
	fs::copy(data, before, fs::copy_options::recursive);
	if (mount("tmpfs", data.c_str(), "tmpfs", 0, "size=1m") != 0) {
		return std::string("a small file system cannot be mounted here (") + std::strerror(errno) +
		       "; it needs root's right to mount)";
	}
	fs::copy(before, data, fs::copy_options::recursive);
	fs::create_directories(data / "images");
	fs::create_directories(data / "screenshots");
	const int filler = open((data / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	const std::string block(65536, '\0');
	while (filler >= 0 && write(filler, block.data(), block.size()) > 0) {
	}
	const off_t full = lseek(filler, 0, SEEK_END);
	if (filler < 0 || ftruncate(filler, std::max<off_t>(0, full - room)) != 0) {
		return "the small file system could not be filled";
	}
	close(filler);
	return "";
}

// Waits for the program's first ticks (the window is squared on the first); the window's id, or
// empty when it ended first.
std::string firstTicks(GameRun& run, const std::function<double()>& left, std::pair<int, int>& size) {
	std::string id;
	waitFor(
	    [&] {
		    if (!run.game->running()) {
			    return true;
		    }
		    id = run.windowId("Untitled");
		    size = id.empty() ? std::make_pair(0, 0) : run.windowSize(id);
		    return size.first > 0 && size.first == size.second;
	    },
	    left());
	return run.game->running() ? id : std::string();
}

// Starts the program on the broken copy and takes it as far as the row goes: its first ticks
// (the window is squared on the first), the click that builds the playing scene, the row's own
// action, then the request to close. Stops as soon as the program has ended.
Result runRow(const Row& row, const fs::path& work) {
	Result result;
	const char* source = std::getenv("VESK_TEST_SOURCE_DIR");
	// A small data folder left mounted by a run that was stopped.
	umount2((work / "data").c_str(), MNT_DETACH);
	fs::remove_all(work);
	fs::create_directories(work / "data");
	fs::copy(fs::path(source) / "assets", work / "assets", fs::copy_options::recursive);
	writeFile(work / config, settings);
	row.breakFiles(work);
	if (row.dataRoom >= 0) {
		result.skipped = mountSmallDataFolder(work, row.dataRoom);
		if (!result.skipped.empty()) {
			return result;
		}
	}
	// The second copy runs in a folder of its own that leads to the same assets/ and data/.
	const fs::path twinWork = work.string() + "-twin";
	if (row.twin) {
		fs::remove_all(twinWork);
		fs::create_directories(twinWork);
		fs::create_directory_symlink(work / "assets", twinWork / "assets");
		fs::create_directory_symlink(work / "data", twinWork / "data");
	}

	GameRun run(work, screenWidth, screenHeight);
	std::unique_ptr<GameRun> twin = row.twin ? std::make_unique<GameRun>(twinWork, screenWidth, screenHeight) : nullptr;
	if (run.display->name.empty() || (twin && twin->display->name.empty())) {
		result.problem = "Xvfb did not start: " + readText(work / "xvfb.log");
		return result;
	}
	const double start = now();
	// llvmpipe draws the small window on the program's own thread.
	run.start({"LP_NUM_THREADS=0"});
	if (twin) {
		twin->start({"LP_NUM_THREADS=0"});
	}
	const auto ended = [&] { return !run.game->running(); };
	const auto left = [&] { return std::max(0.0, start + timeLimit - now()); };

	std::pair<int, int> size;
	const std::string id = firstTicks(run, left, size);
	if (!id.empty() && row.play) {
		run.clickAt(id, size.first / 2, size.second / 2);
		waitFor([&] { return ended() || run.log().find("newSceneKey: main") != std::string::npos; }, left());
	}
	if (!ended() && !id.empty() && row.act) {
		row.act(run, id);
	}
	if (!ended() && !id.empty()) {
		run.requestClose(id);
	}
	result.hung = !run.waitExit(left());
	if (result.hung) {
		result.hungState = run.game->state();
	}
	if (twin) {
		const std::string twinId = firstTicks(*twin, left, size);
		if (!twinId.empty()) {
			twin->requestClose(twinId);
		}
		result.twinHung = !twin->waitExit(left());
		if (result.twinHung) {
			result.twinHungState = twin->game->state();
		}
		result.twinStatus = twin->game->status;
		result.twinLog = twin->log();
	}
	result.seconds = now() - start;
	result.status = run.game->status;
	result.log = run.log();
	if (row.afterwards) {
		result.afterwards = row.afterwards(work);
	}
	if (row.dataRoom >= 0) {
		umount2((work / "data").c_str(), MNT_DETACH);
	}
	return result;
}

std::vector<std::string> warnings(const std::string& log) {
	std::vector<std::string> found;
	std::istringstream lines(log);
	for (std::string line; std::getline(lines, line);) {
		if (line.rfind("[warning] ", 0) == 0) {
			found.push_back(line);
		}
	}
	return found;
}

std::string endingLine(const std::string& log) {
	const size_t at = log.find("Ending the program: ");
	return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

void expectOutcome(const Row& row, const Result& result) {
	if (!result.skipped.empty()) {
		std::cout << "row \"" << row.name << "\" passed over: " << result.skipped << std::endl;
		return;
	}
	SCOPED_TRACE(testing::Message() << "row \"" << row.name << "\", " << result.seconds << " s; its output:\n"
	                                << result.log);
	ASSERT_EQ(result.problem, "");
	EXPECT_EQ(result.afterwards, "");
	if (row.twin) {
		SCOPED_TRACE("the second copy's output:\n" + result.twinLog);
		EXPECT_FALSE(result.twinHung) << result.twinHungState;
		EXPECT_TRUE(WIFEXITED(result.twinStatus) && WEXITSTATUS(result.twinStatus) == 0)
		    << "wait status " << result.twinStatus;
		EXPECT_EQ(sanitizerReport(result.twinLog), "");
		EXPECT_EQ(occurrences(result.twinLog, "[error]"), 0);
		EXPECT_EQ(warnings(result.twinLog), std::vector<std::string>{});
	}
	ASSERT_FALSE(result.hung) << "the program did not end within " << timeLimit << " s: " << result.hungState;
	EXPECT_EQ(sanitizerReport(result.log), "");
	const int status = result.status;
	switch (row.outcome) {
	case Outcome::Runs:
		ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
		EXPECT_EQ(occurrences(result.log, "[error]"), 0);
		EXPECT_NE(result.log.find("*** Vesk Destruction ***"), std::string::npos);
		if (row.play) {
			EXPECT_NE(result.log.find("newSceneKey: main"), std::string::npos) << "the playing scene was not reached";
		}
		for (const Message& message : row.messages) {
			EXPECT_EQ(occurrences(result.log, message.text), message.times) << message.text;
		}
		// And nothing else is said to be wrong.
		for (const std::string& warning : warnings(result.log)) {
			EXPECT_TRUE(std::any_of(row.messages.begin(), row.messages.end(),
			                        [&](const Message& m) { return warning.find(m.text) != std::string::npos; }))
			    << "a warning the row does not state: " << warning;
		}
		break;
	case Outcome::Ends:
		EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "wait status " << status;
		EXPECT_NE(endingLine(result.log).find(row.messages.at(0).text), std::string::npos)
		    << "ended with \"" << endingLine(result.log) << "\", not \"" << row.messages.at(0).text << "\"";
		for (const Message& message : row.messages) {
			EXPECT_NE(result.log.find(message.text), std::string::npos) << message.text;
		}
		break;
	case Outcome::ExitsWith1:
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
		EXPECT_EQ(endingLine(result.log), "");
		for (const Message& message : row.messages) {
			EXPECT_NE(result.log.find(message.text), std::string::npos) << message.text;
		}
		break;
	}
}

} // namespace

TEST(GameBadContent, EveryKindOfBrokenFileHasItsStatedOutcome) {
	for (const char* tool : {"Xvfb", "xdotool"}) {
		if (!haveProgram(tool)) {
			GTEST_SKIP() << "needs " << tool;
		}
	}
	ASSERT_NE(std::getenv("VESK_TEST_SOURCE_DIR"), nullptr);
	// The programs get the signal of a write past the file-size limit as from a shell, not ignored
	// as a test's own file-size helper leaves it.
	std::signal(SIGXFSZ, SIG_DFL);
	const std::vector<Row> table = rows();
	std::vector<Result> results(table.size());
	// Every program spins its loop on one core: a few at a time, beside the rest of the suite.
	const unsigned parallel = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
	std::atomic<size_t> next{0};
	std::vector<std::thread> workers;
	for (unsigned k = 0; k < parallel; k++) {
		workers.emplace_back([&] {
			for (size_t i = next++; i < table.size(); i = next++) {
				results[i] = runRow(table[i], fs::absolute("rows") / ("row-" + std::to_string(i)));
			}
		});
	}
	for (std::thread& worker : workers) {
		worker.join();
	}
	for (size_t i = 0; i < table.size(); i++) {
		expectOutcome(table[i], results[i]);
	}
}
