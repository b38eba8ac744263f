#include "app/Configuration.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// The global object shares the class's name, so a local one is declared with `class`.
using Settings = class Configuration;

const std::string folder = "configuration-tests";

std::string writeFile(const std::string& name, const std::string& text) {
	std::filesystem::create_directories(folder);
	const std::string path = folder + "/" + name;
	std::ofstream(path, std::ios::trunc) << text;
	return path;
}

std::string fileText(const std::string& path) {
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// What a file without any keys gives.
Settings defaults() {
	Settings settings;
	settings.fps = 60;
	settings.gain = {{"master", 1.f}, {"music", 1.f}, {"other", 1.f}, {"sfx", 1.f}, {"voice", 1.f}};
	return settings;
}

void expectSame(const Settings& expected, const Settings& actual) {
	EXPECT_EQ(expected.fullscreen, actual.fullscreen);
	EXPECT_EQ(expected.resolution.x, actual.resolution.x);
	EXPECT_EQ(expected.resolution.y, actual.resolution.y);
	EXPECT_DOUBLE_EQ(expected.fps, actual.fps);
	EXPECT_EQ(expected.rngSeed, actual.rngSeed);
	EXPECT_EQ(expected.monitor, actual.monitor);
	EXPECT_EQ(expected.title, actual.title);
	EXPECT_EQ(expected.useLibOVR, actual.useLibOVR);
	EXPECT_EQ(expected.nodeCounting, actual.nodeCounting);
	EXPECT_EQ(expected.gain, actual.gain);
}

} // namespace

TEST(ConfigurationTest, MissingFileIsWrittenWithDefaultsAndReadBack) {
	const std::string path = folder + "/missing.json";
	std::filesystem::create_directories(folder);
	std::filesystem::remove(path);
	LogCapture log;

	Settings settings;
	settings.load(path);

	expectSame(defaults(), settings);
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	// Sorted keys, tab indentation, fps as a real and no gains yet.
	EXPECT_EQ(fileText(path), "{\n"
	                          "\t\"fps\" : 60.0,\n"
	                          "\t\"fullscreen\" : false,\n"
	                          "\t\"gain\" : null,\n"
	                          "\t\"monitor\" : 0,\n"
	                          "\t\"nodeCounting\" : false,\n"
	                          "\t\"resolution\" : \n"
	                          "\t{\n"
	                          "\t\t\"x\" : 0,\n"
	                          "\t\t\"y\" : 0\n"
	                          "\t},\n"
	                          "\t\"rngSeed\" : 0,\n"
	                          "\t\"title\" : \"Untitled\",\n"
	                          "\t\"useLibOVR\" : false\n"
	                          "}\n");
}

TEST(ConfigurationTest, FileValuesAndTheirDefaults) {
	struct Case {
		const char* name;
		const char* text;
		std::function<void(Settings&)> expect;
	};
	const Case cases[] = {
	    {"only fps", R"({"fps": 30})", [](Settings& s) { s.fps = 30; }},
	    {"every key",
	     R"({"fullscreen": true, "resolution": {"x": 1280, "y": 720}, "fps": 144.5, "rngSeed": 7, "monitor": 2,
	         "title": "Nimbus", "useLibOVR": true, "nodeCounting": true, "gain": {"master": 0.5}})",
	     [](Settings& s) {
		     s.fullscreen = true;
		     s.resolution = {1280, 720};
		     s.fps = 144.5;
		     s.rngSeed = 7;
		     s.monitor = 2;
		     s.title = "Nimbus";
		     s.useLibOVR = true;
		     s.nodeCounting = true;
		     s.gain["master"] = 0.5f;
	     }},
	    {"gains merged", R"({"gain": {"music": 0.5, "ambient": 0.25}})",
	     [](Settings& s) {
		     s.gain["music"] = 0.5f;
		     s.gain["ambient"] = 0.25f;
	     }},
	    {"null gain", R"({"gain": null})", [](Settings&) {}},
	    {"resolution x only", R"({"resolution": {"x": 1280}})",
	     [](Settings& s) {
		     s.resolution = {1280, 0};
	     }},
	    {"comments", "// written by hand\n{\n\t/* thirty */ \"fps\": 30 // per second\n}\n",
	     [](Settings& s) { s.fps = 30; }},
	    {"whole real as integer", R"({"monitor": 1.0})", [](Settings& s) { s.monitor = 1; }},
	    {"negative monitor kept for start-up", R"({"monitor": -2})", [](Settings& s) { s.monitor = -2; }},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string path = writeFile("values.json", c.text);
		LogCapture log;
		Settings settings;
		settings.load(path);
		Settings expected = defaults();
		c.expect(expected);
		expectSame(expected, settings);
		EXPECT_EQ(log.count(Log::Level::Warning), 0u);
		EXPECT_EQ(log.count(Log::Level::Error), 0u);
		EXPECT_EQ(fileText(path), c.text) << "an existing file is never rewritten";
	}
}

TEST(ConfigurationTest, NegativeSeedTakesTheClockAndZeroStaysZero) {
	LogCapture log;
	Settings settings;
	const std::time_t before = std::time(nullptr);
	settings.load(writeFile("seed.json", R"({"rngSeed": -1})"));
	const std::time_t after = std::time(nullptr);
	EXPECT_GE(settings.rngSeed, static_cast<int>(before));
	EXPECT_LE(settings.rngSeed, static_cast<int>(after));

	settings.load(writeFile("seed.json", R"({"rngSeed": 0})"));
	EXPECT_EQ(settings.rngSeed, 0);
}

// Values that cannot be converted are reported and replaced by their defaults; nothing throws.
TEST(ConfigurationTest, ValuesOfTheWrongKindWarnAndUseTheirDefaults) {
	struct Case {
		const char* text;
		const char* warning;
		std::function<void(Settings&)> expect;
	};
	const Case cases[] = {
	    {R"({"fps": "fast", "monitor": 1})", "\"fps\" is not a number; 60 is used.",
	     [](Settings& s) { s.monitor = 1; }},
	    {R"({"fps": 0})", "\"fps\" must be above 0; 60 is used.", nullptr},
	    {R"({"fps": -30})", "\"fps\" must be above 0; 60 is used.", nullptr},
	    {R"({"monitor": "second"})", "\"monitor\" is not a whole number; 0 is used.", nullptr},
	    {R"({"rngSeed": 1e20})", "\"rngSeed\" is not a whole number; 0 is used.", nullptr},
	    {R"({"resolution": {"x": "wide", "y": 600}})", "\"resolution.x\" is not a whole number; 0 is used.",
	     [](Settings& s) { s.resolution.y = 600; }},
	    {R"({"resolution": [800, 600]})", "\"resolution\" is not an object with \"x\" and \"y\"; 0 by 0 is used.",
	     nullptr},
	    {R"({"fullscreen": "yes"})", "\"fullscreen\" is not true or false; false is used.", nullptr},
	    {R"({"title": [42]})", "\"title\" is not a text; \"Untitled\" is used.", nullptr},
	    {R"({"gain": {"music": "loud", "sfx": 0.5, "ambient": "soft"}})",
	     "the gain \"music\" is not a number and is ignored.", [](Settings& s) { s.gain["sfx"] = 0.5f; }},
	    {R"({"gain": 0.5})", "\"gain\" is not an object of names and numbers; 1 for every gain is used.", nullptr},
	    {R"([1, 2])", "the settings are not a JSON object; the defaults are used.", nullptr},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		const std::string path = writeFile("wrong.json", c.text);
		LogCapture log;
		Settings settings;
		EXPECT_NO_THROW(settings.load(path));
		EXPECT_TRUE(log.hasWarning("\"" + path + "\": " + c.warning)) << testing::PrintToString(log.entries);
		Settings expected = defaults();
		if (c.expect) {
			c.expect(expected);
		}
		expectSame(expected, settings);
	}
}

// Values of another kind that JSON converts are taken as converted, without a report.
TEST(ConfigurationTest, ConvertibleValuesAreConverted) {
	const std::string path =
	    writeFile("convertible.json", R"({"fps": true, "monitor": 1.5, "title": 42, "fullscreen": 1, "gain": {"sfx": false}})");
	LogCapture log;
	Settings settings;
	settings.load(path);
	EXPECT_EQ(log.count(Log::Level::Warning), 0u) << testing::PrintToString(log.entries);
	Settings expected = defaults();
	expected.fps = 1;
	expected.monitor = 1;
	expected.title = "42";
	expected.fullscreen = true;
	expected.gain["sfx"] = 0.f;
	expectSame(expected, settings);
}

TEST(ConfigurationTest, SyntaxErrorIsReportedWithTheReadersTextAndChangesNothing) {
	const std::string path = writeFile("broken.json", "{\"fps\": 30,\n\"title\": }\n");
	LogCapture log;
	Settings settings;
	settings.title = "kept";
	settings.load(path);

	ASSERT_EQ(log.count(Log::Level::Error), 1u);
	const std::string error = log.texts(Log::Level::Error)[0];
	EXPECT_EQ(error.rfind("JSON parse failed: ", 0), 0u) << error;
	EXPECT_NE(error.find("Line 2"), std::string::npos) << "the reader's own text names the place: " << error;
	EXPECT_EQ(settings.title, "kept");
	EXPECT_DOUBLE_EQ(settings.fps, 0);

	// Nesting past the reader's limit, where the reader throws, is reported the same way.
	log.clear();
	settings.load(writeFile("deep.json", std::string(2000, '[') + std::string(2000, ']')));
	ASSERT_EQ(log.count(Log::Level::Error), 1u);
	EXPECT_EQ(log.texts(Log::Level::Error)[0].rfind("JSON parse failed: ", 0), 0u);
	EXPECT_EQ(settings.title, "kept");
}

TEST(ConfigurationDeathTest, SyntaxErrorEndsTheProgramWhenErrorsDo) {
	const std::string path = writeFile("broken-death.json", "{ fps = 30 }");
	EXPECT_DEATH(
	    {
		    Log::throwOnError = true;
		    Settings settings;
		    settings.load(path);
	    },
	    "JSON parse failed: ");
}

TEST(ConfigurationTest, UncreatableFileIsReportedOnce) {
	LogCapture log;
	Settings settings;
	settings.load("no-such-folder/config.json");
	EXPECT_EQ(log.texts(Log::Level::Error),
	          std::vector<std::string>{"File \"no-such-folder/config.json\" could not be created."});
	EXPECT_DOUBLE_EQ(settings.fps, 60);
}

TEST(ConfigurationTest, SavedFileReadsBackTheSameSettings) {
	Settings saved = defaults();
	saved.fullscreen = true;
	saved.resolution = {1024, 768};
	saved.fps = 75;
	saved.rngSeed = 1234;
	saved.monitor = 1;
	saved.title = "Saved \"quoted\" title";
	saved.nodeCounting = true;
	saved.gain["ambient"] = 0.25f;
	saved.gain["master"] = 0.75f;
	const std::string path = folder + "/saved.json";
	saved.save(path);

	LogCapture log;
	Settings loaded;
	loaded.load(path);
	expectSame(saved, loaded);
}
