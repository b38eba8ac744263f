#include "app/Configuration.h"

#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/PartFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

	// The mode any file the program makes gets: the user's to read, and the group's under this
	// umask, not the owner's alone.
	const mode_t previous = umask(027);
	Settings settings;
	settings.load(path);
	umask(previous);
	struct stat status {};
	ASSERT_EQ(stat(path.c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 0777, 0640u);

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
	    {"lowest tick rate and the ends of the gains", R"({"fps": 1, "gain": {"master": 0, "music": 1}})",
	     [](Settings& s) {
		     s.fps = 1;
		     s.gain["master"] = 0.f;
	     }},
	    {"highest tick rate", R"({"fps": 1000})", [](Settings& s) { s.fps = 1000; }},
	    // Settings are edited by hand: their reader is the lenient one, unlike the content's.
	    {"trailing comma", "{\"fps\": 30, \"gain\": {\"music\": 0.5,},}",
	     [](Settings& s) {
		     s.fps = 30;
		     s.gain["music"] = 0.5f;
	     }},
	    {"byte-order mark", "\xEF\xBB\xBF{\"fps\": 30}\n", [](Settings& s) { s.fps = 30; }},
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
	    // Outside 1 to 1000 ticks per second: a rate near 0 would leave the loop owing one tick for
	    // ever, one near infinity would make the frame duration 0.
	    {R"({"fps": 0})", "\"fps\" must be from 1 to 1000; 60 is used.", nullptr},
	    {R"({"fps": -30})", "\"fps\" must be from 1 to 1000; 60 is used.", nullptr},
	    {R"({"fps": 0.001})", "\"fps\" must be from 1 to 1000; 60 is used.", nullptr},
	    {R"({"fps": 1e-300})", "\"fps\" must be from 1 to 1000; 60 is used.", nullptr},
	    {R"({"fps": 0.999})", "\"fps\" must be from 1 to 1000; 60 is used.", nullptr},
	    {R"({"fps": 1000.5})", "\"fps\" must be from 1 to 1000; 60 is used.", nullptr},
	    {R"({"fps": 1e300})", "\"fps\" must be from 1 to 1000; 60 is used.", nullptr},
	    // Gains are clamped to 0 to 1, compared before the conversion to float (1e39 is infinite there).
	    {R"({"gain": {"music": 1e39, "sfx": 0.5}})", "the gain \"music\" must be from 0 to 1; 1 is used.",
	     [](Settings& s) {
		     s.gain["music"] = 1.f;
		     s.gain["sfx"] = 0.5f;
	     }},
	    {R"({"gain": {"master": -1}})", "the gain \"master\" must be from 0 to 1; 0 is used.",
	     [](Settings& s) { s.gain["master"] = 0.f; }},
	    {R"({"gain": {"ambient": 1.0001}})", "the gain \"ambient\" must be from 0 to 1; 1 is used.",
	     [](Settings& s) { s.gain["ambient"] = 1.f; }},
	    {R"({"gain": {"voice": -1e-9}})", "the gain \"voice\" must be from 0 to 1; 0 is used.",
	     [](Settings& s) { s.gain["voice"] = 0.f; }},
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

TEST(ConfigurationTest, SyntaxErrorIsReportedWithTheReadersTextAndTheDefaultsStand) {
	const std::string text = "{\"fps\": 30,\n\"title\": }\n";
	const std::string path = writeFile("broken.json", text);
	LogCapture log;
	Settings settings;
	settings.title = "before";
	settings.monitor = 3;
	settings.load(path);

	ASSERT_EQ(log.count(Log::Level::Error), 1u);
	const std::string error = log.texts(Log::Level::Error)[0];
	EXPECT_EQ(error.rfind("JSON parse failed: ", 0), 0u) << error;
	EXPECT_NE(error.find("Line 2"), std::string::npos) << "the reader's own text names the place: " << error;
	// With the error switch off the program goes on, with what a file without keys gives: never a
	// tick rate of 0 and no gains.
	expectSame(defaults(), settings);
	EXPECT_EQ(fileText(path), text);

	// Nesting past the reader's limit, where the reader throws, is reported the same way.
	log.clear();
	settings.load(writeFile("deep.json", std::string(2000, '[') + std::string(2000, ']')));
	ASSERT_EQ(log.count(Log::Level::Error), 1u);
	EXPECT_EQ(log.texts(Log::Level::Error)[0].rfind("JSON parse failed: ", 0), 0u);
	expectSame(defaults(), settings);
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

namespace {

// A settings file that cannot be used as it stands: how the test makes it, what is reported, and
// what is at the path afterwards (nothing is written over what is there).
struct FileProblem {
	const char* name;
	std::function<std::string()> make; // returns the path to load
	bool unprivileged;                 // loaded by a process that may not read what others may not
	testing::Matcher<std::vector<std::string>> errors;
	testing::Matcher<std::vector<std::string>> warnings;
	std::function<void(const std::string&)> afterwards;
	// Writes past this many bytes fail, as on a full disk (0: no limit).
	rlim_t fileSizeLimit = 0;
	// Done by the loading process before and after it loads, with the path. (The parent's checks of
	// afterwards run again in the children of later rows, which run the test from its start.)
	std::function<void(const std::string&)> beforeLoad = nullptr;
	std::function<void(const std::string&)> afterLoad = nullptr;
	// Where the settings read differ from the defaults (a file written from the settings as they
	// stood keeps the title they had).
	std::function<void(Settings&)> readBack = nullptr;
};

std::string freshPath(const std::string& name) {
	std::filesystem::create_directories(folder);
	const std::string path = folder + "/" + name;
	std::filesystem::remove_all(path);
	return path;
}

void expectText(const std::string& path, const std::string& text) {
	EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
	EXPECT_EQ(fileText(path), text) << path;
}

const std::string deepText = std::string(1001, '[') + std::string(1001, ']');

std::string notRegular(const std::string& path) {
	return "\"" + path + "\" is not a regular file and is left alone.";
}

std::string defaultsUsed(const std::string& path) {
	return "\"" + path + "\": the default settings are used.";
}

std::string notCreated(const std::string& path) {
	return "File \"" + path + "\" could not be created.";
}

// Root reads every file, so a test run by root gives up its rights before it tries an unreadable one.
bool becomeUnprivileged() {
	if (geteuid() != 0) {
		return true;
	}
	return setgid(65534) == 0 && setuid(65534) == 0;
}

// Loads the file and ends the process: with 0 when the reports and the settings are as expected.
[[noreturn]] void loadInThisProcess(const FileProblem& problem, const std::string& path) {
	alarm(10);
	if (problem.unprivileged && !becomeUnprivileged()) {
		std::fputs("could not give up root's rights\n", stderr);
		std::exit(1);
	}
	if (problem.fileSizeLimit != 0 && !limitFileSize(problem.fileSizeLimit)) {
		std::fputs("could not limit the file size\n", stderr);
		std::exit(1);
	}
	if (problem.beforeLoad) {
		problem.beforeLoad(path);
	}
	LogCapture log;
	Settings settings;
	settings.title = "before";
	settings.fps = 0;
	settings.load(path);
	EXPECT_THAT(log.texts(Log::Level::Error), problem.errors);
	EXPECT_THAT(log.texts(Log::Level::Warning), problem.warnings);
	if (problem.afterLoad) {
		problem.afterLoad(path);
	}
	Settings expected = defaults();
	if (problem.readBack) {
		problem.readBack(expected);
	}
	expectSame(expected, settings);
	if (testing::Test::HasFailure()) {
		// The death test shows the child's standard error only.
		for (const auto& entry : log.entries) {
			std::fprintf(stderr, "logged: %s\n", entry.second.c_str());
		}
		std::fprintf(stderr, "read: fps %g, title \"%s\", %zu gains\n", settings.fps, settings.title.c_str(),
		             settings.gain.size());
		std::exit(1);
	}
	std::exit(0);
}

} // namespace

// Each case runs in its own process: a file nested too deeply used to end the program with an
// exception, and a named pipe used to block for ever in open (the alarm turns a hang into a failure).
TEST(ConfigurationDeathTest, FilesThatCannotBeUsedAreReportedLeftAloneAndTheDefaultsStand) {
	using testing::ElementsAre;
	using testing::HasSubstr;
	using testing::IsEmpty;
	using testing::StartsWith;
	namespace fs = std::filesystem;
	const FileProblem problems[] = {
	    {"nested 1,001 deep", [] { return writeFile("deep.json", deepText); }, false,
	     ElementsAre(AllOf(StartsWith("JSON parse failed: "), HasSubstr("Exceeded stackLimit"))), IsEmpty(),
	     [](const std::string& path) { expectText(path, deepText); }},
	    {"empty file", [] { return writeFile("empty.json", ""); }, false,
	     ElementsAre(StartsWith("JSON parse failed: ")), IsEmpty(),
	     [](const std::string& path) { expectText(path, ""); }},
	    {"a folder",
	     [] {
		     const std::string path = freshPath("folder.json");
		     fs::create_directories(path);
		     return path;
	     },
	     false, ElementsAre(notRegular(folder + "/folder.json")), ElementsAre(defaultsUsed(folder + "/folder.json")),
	     [](const std::string& path) { EXPECT_TRUE(fs::is_directory(path)); }},
	    {"a named pipe",
	     [] {
		     const std::string path = freshPath("pipe.json");
		     EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
		     return path;
	     },
	     false, ElementsAre(notRegular(folder + "/pipe.json")), ElementsAre(defaultsUsed(folder + "/pipe.json")),
	     [](const std::string& path) { EXPECT_TRUE(fs::is_fifo(path)); }},
	    // The file is missing and cannot be made: reported with the reason, nothing is made, and the
	    // defaults stand.
	    {"a missing folder", [] { return freshPath("absent") + "/config.json"; }, false,
	     ElementsAre(notCreated(folder + "/absent/config.json")),
	     ElementsAre("\"" + folder + "/absent/config.json\": the default settings cannot be written: the folder \"" +
	                 folder + "/absent\" does not exist"),
	     [](const std::string&) { EXPECT_FALSE(fs::exists(folder + "/absent")); }},
	    {"a file in the folder's place",
	     [] {
		     writeFile("plain", "not a folder");
		     return folder + "/plain/config.json";
	     },
	     false, ElementsAre(notCreated(folder + "/plain/config.json")),
	     ElementsAre("\"" + folder + "/plain/config.json\": the default settings cannot be written: \"" + folder +
	                 "/plain\" is not a folder"),
	     [](const std::string&) { expectText(folder + "/plain", "not a folder"); }},
	    // A full disk at the first start: the defaults used to be cut short (or left empty) with no
	    // word, and every later start ended on the parse error. Nothing is left, and the next start,
	    // with room again, writes the file whole.
	    {"a full disk",
	     [] {
		     fs::create_directories(freshPath("full"));
		     return folder + "/full/config.json";
	     },
	     false, IsEmpty(),
	     ElementsAre("\"" + folder + "/full/config.json\": the default settings cannot be written: File too large"),
	     [](const std::string& path) {
		     EXPECT_TRUE(fs::is_empty(folder + "/full")) << "something was left";
		     LogCapture log;
		     Settings settings;
		     settings.load(path);
		     EXPECT_EQ(log.count(Log::Level::Warning) + log.count(Log::Level::Error), 0u);
		     EXPECT_EQ(fileText(path).substr(0, 16), "{\n\t\"fps\" : 60.0,");
	     },
	     64},
	    // A part file under the loading process's own id, left by a copy killed during its first
	    // write that had the same id: the write failed with "File exists", an empty file was made
	    // in its place, and every later start ended on the parse error. Three numbers in a row are
	    // taken; the write passes over them and leaves them alone.
	    {"part file names taken",
	     [] {
		     fs::create_directories(freshPath("taken"));
		     return folder + "/taken/config.json";
	     },
	     false, IsEmpty(), IsEmpty(), [](const std::string&) {}, 0,
	     [](const std::string& path) { partfiles::takeNextPartNames(path, 3, "another's"); },
	     [](const std::string& path) {
		     EXPECT_EQ(fileText(path).substr(0, 16), "{\n\t\"fps\" : 60.0,");
		     EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/taken"), {}), 4) << "the taken parts are left";
	     },
	     [](Settings& s) { s.title = "before"; }},
	    // Whatever stops the write, nothing is made under the name: here the name fits, but the
	    // part's, longer by the process id and number, is refused.
	    {"a name too long for its part file", [] { return freshPath(std::string(250, 'n')); }, false,
	     ElementsAre(notCreated(folder + "/" + std::string(250, 'n'))),
	     ElementsAre("\"" + folder + "/" + std::string(250, 'n') +
	                 "\": the default settings cannot be written: File name too long"),
	     [](const std::string& path) { EXPECT_FALSE(fs::exists(path)) << "a file was made under the name"; }},
	    // Write permission without read permission: this file used to be taken for a missing one,
	    // and the defaults were written over the user's settings.
	    {"a file that cannot be read",
	     [] {
		     const std::string path = writeFile("unreadable.json", R"({"fps": 30})");
		     fs::permissions(folder, fs::perms::all);
		     fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
		     return path;
	     },
	     true, ElementsAre("File \"" + folder + "/unreadable.json\" could not be opened for reading."), IsEmpty(),
	     [](const std::string& path) {
		     fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
		     expectText(path, R"({"fps": 30})");
	     }},
	};
	for (const FileProblem& problem : problems) {
		SCOPED_TRACE(problem.name);
		const std::string path = problem.make();
		EXPECT_EXIT(loadInThisProcess(problem, path), testing::ExitedWithCode(0), "");
		problem.afterwards(path);
	}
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

namespace {

// Loads the settings once the start pipe closes; exits with 0 when nothing was reported and the
// defaults were read back.
[[noreturn]] void loadWhenStarted(int startPipe, const std::string& path) {
	char ignored = 0;
	while (read(startPipe, &ignored, 1) > 0) {
	}
	LogCapture log;
	Settings settings;
	settings.load(path);
	const bool quiet = log.count(Log::Level::Warning) + log.count(Log::Level::Error) == 0;
	_exit(quiet && settings.fps == 60 && settings.gain.size() == 5 ? 0 : 1);
}

} // namespace

// Copies of the game started at once in a fresh folder all find no settings and all write the
// defaults. One used to read the file between another's truncation and its writing, and end on
// "JSON parse failed" (eight copies a round make that show in about one round in four).
TEST(ConfigurationTest, StartsAtOnceInAFreshFolderAllReadWholeSettings) {
	const std::string path = freshPath("race") + "/config.json";
	int failedRounds = 0;
	for (int round = 0; round < 50; round++) {
		std::filesystem::remove_all(folder + "/race");
		std::filesystem::create_directories(folder + "/race");
		int start[2];
		ASSERT_EQ(pipe(start), 0);
		pid_t copies[8];
		for (pid_t& copy : copies) {
			copy = fork();
			if (copy == 0) {
				close(start[1]);
				loadWhenStarted(start[0], path);
			}
		}
		close(start[0]);
		close(start[1]);
		bool allRead = true;
		for (pid_t copy : copies) {
			int status = 0;
			waitpid(copy, &status, 0);
			allRead = allRead && WIFEXITED(status) && WEXITSTATUS(status) == 0;
		}
		failedRounds += allRead ? 0 : 1;
		EXPECT_EQ(fileText(path).substr(0, 16), "{\n\t\"fps\" : 60.0,") << "round " << round;
	}
	EXPECT_EQ(failedRounds, 0);
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder + "/race"), {}), 1) << "a part file was left";
}
