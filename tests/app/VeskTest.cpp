// Engine start-up, window and shut-down under a real (virtual) X display, in the test program's
// scratch folder, plus the tick record driven by a clock the tests control.

#include "app/Vesk.h"
#include "app/Configuration.h"
#include "audio/NodeOpenAL.h"
#include "audio/OpenAL_Sound.h"
#include "shader/UniformNameTables.h"

#include "support/LogCapture.h"

#include <AL/alc.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// A display always has a monitor, so the monitor list is wrapped: a test may pretend there are
// none, or that the one monitor is listed several times.
namespace {
int pretendMonitorCount = -1;

template <typename Function> Function realFunction(const char* name) {
	return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" GLFWmonitor** glfwGetMonitors(int* count) {
	static const auto real = realFunction<GLFWmonitor** (*)(int*)>("glfwGetMonitors");
	GLFWmonitor** monitors = real(count);
	if (pretendMonitorCount < 0 || monitors == nullptr) {
		return monitors;
	}
	static GLFWmonitor* repeated[8];
	for (int i = 0; i < pretendMonitorCount; i++) {
		repeated[i] = monitors[0];
	}
	*count = pretendMonitorCount;
	return pretendMonitorCount == 0 ? nullptr : repeated;
}

extern "C" GLFWmonitor* glfwGetPrimaryMonitor() {
	static const auto real = realFunction<GLFWmonitor* (*)()>("glfwGetPrimaryMonitor");
	return pretendMonitorCount == 0 ? nullptr : real();
}

// GLEW and FreeType start on any display, and a window of a sound size can always be made; these
// let a test make them fail.
namespace {
bool failGlew = false;
bool failFreeType = false;
bool failWindow = false;
} // namespace

extern "C" GLFWwindow* glfwCreateWindow(int width, int height, const char* title, GLFWmonitor* monitor,
                                        GLFWwindow* share) {
	static const auto real =
	    realFunction<GLFWwindow* (*)(int, int, const char*, GLFWmonitor*, GLFWwindow*)>("glfwCreateWindow");
	return failWindow ? nullptr : real(width, height, title, monitor, share);
}

extern "C" GLenum glewInit() {
	static const auto real = realFunction<GLenum (*)()>("glewInit");
	return failGlew ? GLEW_ERROR_NO_GL_VERSION : real();
}

extern "C" FT_Error FT_Init_FreeType(FT_Library* library) {
	static const auto real = realFunction<FT_Error (*)(FT_Library*)>("FT_Init_FreeType");
	return failFreeType ? FT_Err_Out_Of_Memory : real(library);
}

namespace {

void writeConfig(const std::string& text) {
	std::filesystem::create_directories("data");
	std::ofstream("data/config.json", std::ios::trunc) << text;
}

struct WindowPlace {
	int x, y, width, height;
};

WindowPlace placeOf(GLFWwindow* window) {
	WindowPlace place{};
	glfwGetWindowPos(window, &place.x, &place.y);
	glfwGetWindowSize(window, &place.width, &place.height);
	return place;
}

// Where a window of this size sits when centred on the chosen monitor.
WindowPlace centred(int width, int height) {
	const GLFWvidmode* mode = glfwGetVideoMode(vesk::monitor);
	int x = 0, y = 0;
	glfwGetMonitorPos(vesk::monitor, &x, &y);
	return {x + (mode->width - width) / 2, y + (mode->height - height) / 2, width, height};
}

void expectPlace(const WindowPlace& expected, const WindowPlace& actual) {
	EXPECT_EQ(expected.x, actual.x);
	EXPECT_EQ(expected.y, actual.y);
	EXPECT_EQ(expected.width, actual.width);
	EXPECT_EQ(expected.height, actual.height);
}

// Every test starts from no data folder and a configuration object as built at program start.
class VeskStartTest : public testing::Test {
protected:
	LogCapture log;

	void SetUp() override {
		if (std::getenv("DISPLAY") == nullptr) {
			GTEST_SKIP() << "needs an X display: run under xvfb-run";
		}
		std::filesystem::remove_all("data");
		Configuration = {};
		vesk::cursorMode = GLFW_CURSOR_DISABLED;
	}

	void TearDown() override {
		// Also cleans up after a start-up that stopped half-way.
		vesk::destruct();
		pretendMonitorCount = -1;
		failWindow = false;
		ovrStandInDisplay = ovrHmdDesc();
	}
};

} // namespace

TEST_F(VeskStartTest, FreshStartMakesFoldersWritesDefaultsAndCentresTheWindow) {
	// As before the first start-up of the program: the uniform-name tables not built yet.
	vesk::uniformNameTablesReady = false;
	lightUniformNames[31][LightUniformConeDirection].clear();
	vesk::initialize();

	for (const char* folder : {"data", "data/screenshots", "data/images"}) {
		EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
	}
	ASSERT_TRUE(std::filesystem::exists("data/config.json"));
	EXPECT_DOUBLE_EQ(Configuration.fps, 60);
	EXPECT_EQ(Configuration.gain.size(), 5u);
	EXPECT_EQ(vesk::title, "Untitled");

	// Nine tenths of the primary monitor, truncated, centred on it.
	const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
	const int width = static_cast<int>(mode->width * 0.9);
	const int height = static_cast<int>(mode->height * 0.9);
	EXPECT_EQ(Configuration.resolution.x, width);
	EXPECT_EQ(Configuration.resolution.y, height);
	ASSERT_NE(vesk::window, nullptr);
	expectPlace(centred(width, height), placeOf(vesk::window));
	int monitorCount = 0;
	EXPECT_EQ(vesk::monitor, glfwGetMonitors(&monitorCount)[0]);

	EXPECT_EQ(glfwGetInputMode(vesk::window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
	EXPECT_EQ(glfwGetCurrentContext(), vesk::window);
	EXPECT_NE(glGenFramebuffers, nullptr) << "GLEW loaded the entry points";
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	EXPECT_NE(vesk::freetypeLibrary, nullptr);
	double cursorX = 0, cursorY = 0;
	glfwGetCursorPos(vesk::window, &cursorX, &cursorY);
	EXPECT_EQ(cursorX, width / 2);
	EXPECT_EQ(cursorY, height / 2);
	EXPECT_TRUE(log.hasInfo("Seeded RNG with: 0"));
	EXPECT_EQ(lightUniformNames[31][LightUniformConeDirection], "lights[31].coneDirection");
	EXPECT_TRUE(vesk::uniformNameTablesReady);
	EXPECT_TRUE(log.hasInfo("*** Vesk Initialization ***"));
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);

	vesk::destruct();
	EXPECT_EQ(vesk::window, nullptr);
	EXPECT_EQ(vesk::freetypeLibrary, nullptr);
	EXPECT_TRUE(log.hasInfo("*** Vesk Destruction ***"));
}

TEST_F(VeskStartTest, StartsAgainAfterShutDownWithAFreshTickRecord) {
	vesk::initialize();
	vesk::updateStep(0.5);
	vesk::updateStep(0.6);
	vesk::destruct();

	Configuration = {};
	vesk::initialize();
	ASSERT_NE(vesk::window, nullptr);
	EXPECT_EQ(glfwGetCurrentContext(), vesk::window);
	EXPECT_EQ(vesk::step.cycles, 0u);
	EXPECT_EQ(vesk::previousTime, 0.0);

	// The first tick measures from GLFW's start, and GLFW has just started again.
	vesk::updateStep();
	EXPECT_EQ(vesk::step.cycles, 1u);
	EXPECT_FALSE(vesk::step.reverse);
	EXPECT_GT(vesk::step.time, 0.0);
	EXPECT_LT(vesk::step.time, 5.0);
}

TEST_F(VeskStartTest, ConfiguredSizeAndTitle) {
	writeConfig(R"({"resolution": {"x": 800, "y": 600}, "title": "Sky Garden", "rngSeed": 99})");
	vesk::initialize();
	EXPECT_EQ(vesk::title, "Sky Garden");
	expectPlace(centred(800, 600), placeOf(vesk::window));
	EXPECT_TRUE(log.hasInfo("Seeded RNG with: 99"));
}

TEST_F(VeskStartTest, MonitorIndexIsClampedAndStoredBack) {
	const struct {
		int monitors, configured, used;
	} cases[] = {{2, 5, 1}, {2, 2, 1}, {2, 1, 1}, {2, 0, 0}, {1, 1, 0}, {1, 3, 0}, {2, -3, 0}};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << c.configured << " of " << c.monitors);
		pretendMonitorCount = c.monitors;
		writeConfig(R"({"resolution": {"x": 320, "y": 240}, "monitor": )" + std::to_string(c.configured) + "}");
		Configuration = {};
		vesk::initialize();
		EXPECT_EQ(Configuration.monitor, c.used);
		EXPECT_NE(vesk::window, nullptr);
		vesk::destruct();
	}
}

TEST_F(VeskStartTest, NoMonitorRaisesMonitorErrorBeforeReadingAVideoMode) {
	// The default resolution 0 by 0 asks for the primary monitor's video mode.
	pretendMonitorCount = 0;
	try {
		vesk::initialize();
		FAIL() << "start-up went on without a monitor";
	} catch (const std::runtime_error& error) {
		EXPECT_STREQ(error.what(), "monitor error");
	}
	EXPECT_EQ(vesk::window, nullptr);
}

TEST_F(VeskStartTest, WindowThatCannotBeMadeStopsGlfwAndThrows) {
	writeConfig(R"({"resolution": {"x": 320, "y": 240}})");
	failWindow = true;
	testing::internal::CaptureStderr();
	try {
		vesk::initialize();
		ADD_FAILURE() << "start-up went on without a window";
	} catch (const std::runtime_error& error) {
		EXPECT_STREQ(error.what(), "some sort of window error?");
	}
	glfwGetTime(); // reports an error when GLFW is no longer running
	const std::string errors = testing::internal::GetCapturedStderr();
	EXPECT_NE(errors.find("not initialized"), std::string::npos) << errors;
}

namespace {

// The primary monitor's current mode, read with GLFW started for the moment.
GLFWvidmode primaryMode() {
	GLFWvidmode mode{};
	if (glfwInit()) {
		mode = *glfwGetVideoMode(glfwGetPrimaryMonitor());
		glfwTerminate();
	}
	return mode;
}

struct ConfiguredSize {
	int x, y;
	std::vector<const char*> outOfRange; // the keys reported
};

// Starts the engine and ends the process: with 0 when the window has the expected size and the
// reports are the expected ones.
[[noreturn]] void startInThisProcess(const ConfiguredSize& size, const GLFWvidmode& mode) {
	writeConfig(R"({"resolution": {"x": )" + std::to_string(size.x) + R"(, "y": )" + std::to_string(size.y) + "}}");
	Configuration = {};
	std::vector<std::string> expected;
	for (const char* key : size.outOfRange) {
		const bool x = std::string(key) == "resolution.x";
		expected.push_back("\"data/config.json\": \"" + std::string(key) + "\" must be from 1 to " +
		                   std::to_string(x ? mode.width : mode.height) + ", the monitor's " +
		                   (x ? "width" : "height") + "; nine tenths of the monitor is used.");
	}
	LogCapture log;
	vesk::initialize();
	EXPECT_EQ(log.texts(Log::Level::Warning), expected);
	const bool replaced = !size.outOfRange.empty();
	const int width = replaced ? static_cast<int>(mode.width * 0.9) : size.x;
	const int height = replaced ? static_cast<int>(mode.height * 0.9) : size.y;
	EXPECT_EQ(Configuration.resolution.x, width);
	EXPECT_EQ(Configuration.resolution.y, height);
	expectPlace(centred(width, height), placeOf(vesk::window));
	vesk::destruct();
	std::exit(testing::Test::HasFailure() ? 1 : 0);
}

} // namespace

// A size no larger than the monitor's mode is what a window can have, and 0 by 0 asks for nine
// tenths of the monitor; anything else is reported and replaced by that. Each case starts the
// engine in its own process: negative sides used to stop GLFW on an assertion, very large ones to
// overflow a buffer inside Xlib, and a single 0 to throw.
TEST(VeskStartDeathTest, WindowSizeOutsideTheMonitorIsReportedAndReplaced) {
	if (std::getenv("DISPLAY") == nullptr) {
		GTEST_SKIP() << "needs an X display: run under xvfb-run";
	}
	const GLFWvidmode mode = primaryMode();
	ASSERT_GT(mode.width, 2);
	const ConfiguredSize sizes[] = {
	    {-5, -5, {"resolution.x", "resolution.y"}},
	    {32768, 32768, {"resolution.x", "resolution.y"}},
	    {mode.width, 0, {"resolution.y"}},
	    {0, mode.height - 1, {"resolution.x"}},
	    {mode.width + 1, mode.height, {"resolution.x"}},
	    {mode.width - 1, mode.height + 1, {"resolution.y"}},
	    {mode.width, mode.height, {}},
	    {1, 1, {}},
	};
	for (const ConfiguredSize& size : sizes) {
		SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
		EXPECT_EXIT(startInThisProcess(size, mode), testing::ExitedWithCode(0), "");
	}
}

TEST_F(VeskStartTest, FullScreenTakesTheNearestModeOfTheMonitor) {
	writeConfig(R"({"fullscreen": true, "resolution": {"x": 1280, "y": 720}})");
	vesk::initialize();
	int count = 0;
	const GLFWvidmode* modes = glfwGetVideoModes(vesk::monitor, &count);
	const GLFWvidmode& chosen = modes[vesk::closestVideoMode(modes, count, 1280, 720)];
	EXPECT_EQ(glfwGetWindowMonitor(vesk::window), vesk::monitor);
	int width = 0, height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	EXPECT_EQ(width, chosen.width);
	EXPECT_EQ(height, chosen.height);
}

TEST_F(VeskStartTest, HeadMountedDisplayAskedFor) {
	const struct {
		const char* name;
		ovrHmdDesc attached;
		bool present;
		int width, height;
	} cases[] = {
	    {"none attached", ovrHmdDesc(), false, 800, 600},
	    {"one attached", ovrHmdDesc{ovrHmd_StandIn, {640, 480}}, true, 640, 480},
	};
	const std::string noDisplay =
	    "\"useLibOVR\" is set, but no head-mounted display was found; the window is made as usual.";
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		log.clear();
		ovrStandInDisplay = c.attached;
		// Full screen is asked for, but a display's window is never full screen.
		writeConfig(R"({"useLibOVR": true, "fullscreen": )" + std::string(c.present ? "true" : "false") +
		            R"(, "resolution": {"x": 800, "y": 600}})");
		Configuration = {};
		vesk::initialize();
		EXPECT_EQ(vesk::hmdPresent, c.present);
		EXPECT_EQ(log.hasWarning(noDisplay), !c.present);
		EXPECT_EQ(glfwGetWindowMonitor(vesk::window), nullptr);
		expectPlace(centred(c.width, c.height), placeOf(vesk::window));
		EXPECT_EQ(Configuration.fullscreen, c.present) << "the configured value itself is unchanged";

		vesk::destruct();
		EXPECT_EQ(vesk::hmdSession, nullptr);
		EXPECT_FALSE(vesk::hmdPresent);
	}
}

TEST_F(VeskStartTest, ConfiguredGainsReachAudio) {
	writeConfig(R"({"resolution": {"x": 320, "y": 240}, "gain": {"master": 0.5, "music": 0.25, "ambient": 0.75}})");
	vesk::initialize();
	const auto categories = OpenAL_Sound::categoricalGain;
	const float master = OpenAL_Sound::masterGain;
	OpenAL_Sound::masterGain = 1;
	OpenAL_Sound::categoricalGain.erase("ambient");
	OpenAL_Sound::categoricalGain["music"] = 1;

	EXPECT_EQ(master, 0.5f);
	EXPECT_EQ(categories, (std::map<std::string, float>{
	                          {"ambient", 0.75f}, {"music", 0.25f}, {"other", 1.f}, {"sfx", 1.f}, {"voice", 1.f}}));
}

TEST_F(VeskStartTest, ShutDownClosesTheAudioDeviceAndStartUpMayOpenItAgain) {
	writeConfig(R"({"resolution": {"x": 320, "y": 240}})");
	for (int run = 1; run <= 2; run++) {
		SCOPED_TRACE(testing::Message() << "run " << run);
		vesk::initialize();
		// The first audio object opens the device.
		NodeOpenAL::initOpenAL();
		if (!NodeOpenAL::inited) {
			GTEST_SKIP() << "no audio device (run with ALSOFT_DRIVERS=null)";
		}
		EXPECT_EQ(alcGetCurrentContext(), NodeOpenAL::context);

		vesk::destruct();
		EXPECT_FALSE(NodeOpenAL::inited);
		EXPECT_EQ(NodeOpenAL::context, nullptr);
		EXPECT_EQ(NodeOpenAL::device, nullptr);
		EXPECT_EQ(alcGetCurrentContext(), nullptr);
		EXPECT_TRUE(log.hasInfo("*** Vesk Destruction ***"));
	}
}

TEST(VeskStartDeathTest, GlfwThatCannotStartEndsWithStatusOne) {
	std::filesystem::remove_all("data");
	EXPECT_EXIT(
	    {
		    unsetenv("DISPLAY");
		    vesk::initialize();
	    },
	    testing::ExitedWithCode(1), "DISPLAY");
}

TEST(VeskStartDeathTest, GlewOrFreeTypeThatCannotStartEndTheProgram) {
	std::filesystem::remove_all("data");
	writeConfig(R"({"resolution": {"x": 320, "y": 240}})");
	EXPECT_DEATH(
	    {
		    failGlew = true;
		    vesk::initialize();
	    },
	    "\nERROR: Missing GL version\n$");
	EXPECT_DEATH(
	    {
		    failFreeType = true;
		    vesk::initialize();
	    },
	    "\nCouldn't initialize FreeType library\n$");
}

TEST(VeskVideoModeTest, NearestSumOfWidthAndHeightFirstOnATie) {
	const GLFWvidmode common[] = {{640, 480, 8, 8, 8, 60}, {1280, 720, 8, 8, 8, 60}, {1920, 1080, 8, 8, 8, 60}};
	// Sums 2048 and 1952: both 48 away from 2000.
	const GLFWvidmode tie[] = {{1048, 1000, 8, 8, 8, 60}, {952, 1000, 8, 8, 8, 60}};
	const GLFWvidmode tieSwapped[] = {tie[1], tie[0]};
	const struct {
		const GLFWvidmode* modes;
		int count, width, height, chosen;
	} cases[] = {
	    {common, 3, 1280, 720, 1}, {common, 3, 1, 1, 0},           {common, 3, 4000, 3000, 2},
	    {tie, 2, 1000, 1000, 0},   {tieSwapped, 2, 1000, 1000, 0}, {common, 0, 1280, 720, -1},
	};
	for (const auto& c : cases) {
		EXPECT_EQ(vesk::closestVideoMode(c.modes, c.count, c.width, c.height), c.chosen)
		    << c.width << " x " << c.height << " among " << c.count;
	}
}

TEST(VeskStepTest, DeltaIsClampedToOneFrame) {
	const struct {
		double previous, now, delta, correction;
		bool reverse;
	} cases[] = {
	    {1.0, 1.040, 1.0 / 60, 1.0, false}, // longer than a frame: one frame
	    {1.0, 1.008, 0.008, 0.48, false},   // shorter: as measured
	    {0.0, 0.5, 1.0 / 60, 1.0, false},   // the first tick measures from the clock's start
	    {2.0, 1.99, -0.01, -0.6, true},     // the clock went back
	    {1.5, 1.5, 0.0, 0.0, false},        // no time at all is not going back
	};
	Configuration.fps = 60;
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << c.previous << " to " << c.now);
		vesk::previousTime = c.previous;
		vesk::updateStep(c.now);
		EXPECT_DOUBLE_EQ(vesk::step.targetFrameDuration, 1.0 / 60);
		EXPECT_NEAR(vesk::step.deltaTime, c.delta, 1e-12);
		EXPECT_NEAR(vesk::step.deltaTimeCorrection, c.correction, 1e-9);
		EXPECT_EQ(vesk::deltaTimeCorrection, vesk::step.deltaTimeCorrection);
		EXPECT_EQ(vesk::step.reverse, c.reverse);
		EXPECT_EQ(vesk::step.time, c.now);
		EXPECT_EQ(vesk::step.lastTimeStamp, c.now);
		EXPECT_EQ(vesk::previousTime, c.now);
	}
}

TEST(VeskStepTest, CyclesCountEveryTickFromOne) {
	Configuration.fps = 30;
	vesk::step.cycles = 0;
	vesk::previousTime = 0;
	for (uint64_t tick = 1; tick <= 3; tick++) {
		vesk::updateStep(tick / 30.0);
		EXPECT_EQ(vesk::step.cycles, tick);
	}
}
