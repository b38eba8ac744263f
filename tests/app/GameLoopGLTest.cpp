// The fixed-step loop, the switching tick, scene switch requests, the frame counter and the splash
// chain, driven by a clock the tests control and counting scenes, on the shared hidden window.

#include "app/Configuration.h"
#include "app/Game.h"
#include "app/Vesk.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "render/DirectionalLight.h"
#include "render/Shader.h"
#include "shader/ComponentShaderBase.h"

#include "CountingScene.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// GLFW's event poll, counted on its way through.
namespace {
// Read only as a difference: a test notes the count before a pass and expects exactly one more
// after it, so polls made by earlier tests or by GLFW itself never matter.
int eventPolls = 0;
} // namespace

// This C-linkage definition interposes on GLFW's own symbol, so the game's calls land here; dlsym
// with RTLD_NEXT finds the next definition in load order, the library's, and the real poll still
// runs after the count.
extern "C" void glfwPollEvents() {
	// The static local runs the lookup once, on the first call, and every later call reuses the
	// pointer.
	static const auto real = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glfwPollEvents"));
	eventPolls += 1;
	real();
}

namespace {

// Powers of two keep the clock arithmetic exact: 64 ticks per second are 8/512 s each.
constexpr double unit = 1.0 / 512;

// Keyboard, Mouse, vesk::step and the window are process-wide singletons, so each test starts by
// putting back the state an earlier test may have changed.
class GameLoopTest : public testing::Test {
protected:
	LogCapture log;
	Keyboard& keyboard = Keyboard::getInstance();
	Mouse& mouse = Mouse::getInstance();
	// The only clock the games in these tests see, through the lambda given in newGame; it moves
	// only when a test adds to it.
	double now = 0;
	// Every CountingScene and CountingSplash made here gets this counter's address, and the tests
	// read it as the number of scenes destroyed so far.
	int deletions = 0;

	void SetUp() override {
		// At 64 per second one frame is 8/512 s, which keeps every duration in the tables below an
		// exact multiple of the unit.
		Configuration.fps = 64;
		freshTickRecord();
		vesk::inputActive = true;
		keyboard.pressed.clear();
		keyboard.justPressed.clear();
		keyboard.justReleased.clear();
		mouse.pressed.clear();
		mouse.justPressed.clear();
		mouse.justReleased.clear();
		mouse.scrollDelta = 0;
		// A test may set the close flag, and a flag left set would stop the loop of the next test
		// on its first drawn tick.
		glfwSetWindowShouldClose(GLEnvironment::window(), GLFW_FALSE);
	}

	// As at start-up: no tick has run yet.
	void freshTickRecord() {
		// With a previous frame duration of 0, the next pass ticks whatever time is owed, and that
		// tick subtracts nothing from the accumulator.
		vesk::step.targetFrameDuration = 0;
		vesk::step.cycles = 0;
		// The loop measures the first pass from 0, so a clock already at 2 s makes the first pass
		// owe 2 s.
		vesk::previousTime = 0;
	}

	void TearDown() override {
		glfwSetWindowShouldClose(GLEnvironment::window(), GLFW_FALSE);
		// Tests that set vesk::window to nullptr to fake a window of size 0 get the shared hidden
		// window back here.
		vesk::window = GLEnvironment::window();
	}

	// The game pointer is left null here and set by newGame, because the game is built after its
	// first scene.
	CountingScene* newScene() { return new CountingScene(nullptr, &deletions); }

	// A game on the test's clock whose first scene is under "a".
	std::unique_ptr<Game> newGame(CountingScene* first) {
		// The game owns the first scene and every scene added to its map, and deletes them when it
		// is destroyed.
		auto game = std::make_unique<Game>("a", first, true, [this] { return now; });
		first->game = game.get();
		return game;
	}

	CountingScene* addScene(Game& game, const std::string& key) {
		auto* scene = new CountingScene(&game, &deletions);
		game.scenes[key] = scene;
		return scene;
	}
};

} // namespace

TEST_F(GameLoopTest, TicksWhenTheOwedTimeReachesThePreviousFrameDuration) {
	// Passes every 3/512 s at 64 ticks per second (8/512 s): a tick on about one pass in three,
	// the remainder kept. The comparison uses the frame duration of the previous tick, so a new
	// rate counts from the tick after the one that first reads it.
	const struct {
		double advance; // in 1/512 s
		double fps;
		bool ticks;
		double accumulator; // after the pass, in 1/512 s
	} passes[] = {
	    // The first pass always ticks.
	    {3, 64, true, 3},
	    {3, 64, false, 6},
	    {3, 64, true, 1},
	    {3, 64, false, 4},
	    {3, 64, false, 7},
	    {3, 64, true, 2},
	    {3, 64, false, 5},
	    // Exactly one frame owed is enough.
	    {3, 64, true, 0},
	    {3, 64, false, 3},
	    // This tick reads the new rate: 16/512 s from now on.
	    {5, 32, true, 0},
	    {8, 32, false, 8},
	    {8, 32, true, 0},
	    // A long pause still runs one tick only, and the following passes pay the rest off at once.
	    {40, 32, true, 24},
	    {0, 32, true, 8},
	    {0, 32, false, 8},
	};
	auto* scene = newScene();
	auto game = newGame(scene);
	game->printFPSEnabled = false;
	int ticks = 0;
	// Traced: pass 1 ticks with 3 owed and keeps 3, since the old duration was 0; then 6 < 8, 9 ≥
	// 8 leaves 1, 4, 7, 10 leaves 2, 5, 8 leaves 0. After the rate change, 8 ≥ 8 leaves 0 and the
	// duration becomes 16: 8 < 16, 16 leaves 0, 40 leaves 24, 24 leaves 8.
	for (const auto& pass : passes) {
		SCOPED_TRACE(testing::Message() << "pass at " << now / unit + pass.advance << "/512 s");
		now += pass.advance * unit;
		Configuration.fps = pass.fps;
		const int polls = eventPolls;
		game->performGameLoop();
		// Every pass takes the window's events, whether it ticks or not, and only once.
		EXPECT_EQ(eventPolls, polls + 1);
		ticks += pass.ticks ? 1 : 0;
		EXPECT_EQ(scene->updates, ticks);
		EXPECT_EQ(scene->renders, ticks);
		EXPECT_EQ(vesk::step.cycles, static_cast<uint64_t>(ticks));
		// Exact double equality holds only because every step is a power-of-two fraction.
		EXPECT_EQ(game->accumulator, pass.accumulator * unit);
		EXPECT_EQ(game->lastLoopTime, now);
		if (pass.ticks) {
			// vesk::step.time is written only by a tick, so a pass that does not tick leaves the
			// previous tick's time in it.
			EXPECT_EQ(vesk::step.time, now);
		}
	}
}

TEST_F(GameLoopTest, StartUpTimeIsWorkedOffOneDrawnTickPerPass) {
	// The clock has run for 2 s when the loop starts; the loop's own reading starts at 0.
	now = 2.0;
	auto* scene = newScene();
	auto game = newGame(scene);
	game->printFPSEnabled = false;
	// The clock stands still from now on: every pass that ticks pays off one frame of the debt.
	for (int pass = 0; pass < 200; pass++) {
		// 200 passes are more than the 129 ticks the debt pays for: 1024/512 s at 8/512 s each is
		// 128, plus the free first tick. The remaining 71 find the accumulator at 0, below one
		// frame, and do not tick.
		game->performGameLoop();
	}
	// The first tick owes nothing for its frame duration, then 2 s make 128 ticks.
	EXPECT_EQ(scene->updates, 129);
	EXPECT_EQ(scene->renders, 129);
	EXPECT_EQ(game->accumulator, 0.0);
}

TEST_F(GameLoopTest, SwitchingTickDrawsNothingAndKeepsInputEdgesAndTheCloseFlagUnread) {
	auto* first = newScene();
	auto game = newGame(first);
	auto* second = addScene(*game, "b");
	first->onUpdate = [](CountingScene& scene) { scene.game->switchScene("b", false); };

	// Edges, scroll and the close flag are all set before the switching tick, to show that tick
	// leaves every one of them for the next.
	keyboard.keyDownListener(GLFW_KEY_SPACE);
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	mouse.scrollDelta = 2;
	glfwSetWindowShouldClose(vesk::window, GLFW_TRUE);
	game->performGameLoop();

	EXPECT_EQ(first->updates, 1);
	EXPECT_EQ(first->renders, 0);
	EXPECT_EQ(second->updates, 0);
	EXPECT_EQ(game->currentScene, second);
	EXPECT_EQ(game->currentSceneKey, "b");
	EXPECT_FALSE(game->switchingScene);
	EXPECT_EQ(game->newSceneKey, "");
	EXPECT_TRUE(game->isRunning) << "the switching tick does not read the close flag";
	EXPECT_TRUE(keyboard.keyJustDown(GLFW_KEY_SPACE));
	EXPECT_TRUE(mouse.leftJustReleased());
	EXPECT_EQ(mouse.scrollDelta, 2);

	// One frame of 8/512 s, the duration the first tick recorded, so the second pass ticks.
	now += 8 * unit;
	game->performGameLoop();
	EXPECT_EQ(second->updates, 1);
	EXPECT_EQ(second->keysJustPressed.count(GLFW_KEY_SPACE), 1u) << "the new scene sees the edges";
	EXPECT_EQ(second->buttonsJustReleased.count(GLFW_MOUSE_BUTTON_LEFT), 1u);
	EXPECT_EQ(second->renders, 1);
	// A drawn tick clears the edge sets and the scroll delta but not the held keys.
	EXPECT_TRUE(keyboard.justPressed.empty());
	EXPECT_TRUE(mouse.justReleased.empty());
	EXPECT_EQ(mouse.scrollDelta, 0);
	EXPECT_TRUE(keyboard.keyDown(GLFW_KEY_SPACE)) << "held keys stay held";
	// The close flag set before the switching tick takes effect only on this drawn tick.
	EXPECT_FALSE(game->isRunning);
	EXPECT_EQ(deletions, 0);
}

TEST_F(GameLoopTest, SwitchRequestsOfOneTick) {
	struct Request {
		const char* key;
		bool deleteOld;
	};
	const char* missing = "Scene \"x\" does not exist, newSceneKey is now null";
	const char* refused = "Scene \"a\" is the current scene and cannot be deleted by switching to it; no switch";
	const struct {
		const char* name;
		std::vector<Request> requests;
		const char* current; // after the tick
		bool drawn;
		bool firstDeleted;
		bool deleteOldScene; // the field after the requests
		std::vector<std::string> infos;
		std::vector<std::string> warnings;
	} cases[] = {
	    {"one request", {{"b", false}}, "b", false, false, false, {"newSceneKey: b"}, {}},
	    {"with deletion", {{"b", true}}, "b", false, true, true, {"newSceneKey: b"}, {}},
	    {"the last valid one wins",
	     {{"b", false}, {"c", false}},
	     "c",
	     false,
	     false,
	     false,
	     {"newSceneKey: b", "newSceneKey: c"},
	     {}},
	    {"a missing key cancels", {{"b", false}, {"x", true}}, "a", true, false, true, {"newSceneKey: b"}, {missing}},
	    {"a valid one after a missing one",
	     {{"x", false}, {"b", false}},
	     "b",
	     false,
	     false,
	     false,
	     {"newSceneKey: b"},
	     {missing}},
	    {"to the current scene", {{"a", false}}, "a", false, false, false, {"newSceneKey: a"}, {}},
	    {"to the current scene with deletion is refused", {{"a", true}}, "a", true, false, true, {}, {refused}},
	    {"a refused one cancels", {{"b", false}, {"a", true}}, "a", true, false, true, {"newSceneKey: b"}, {refused}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		log.clear();
		deletions = 0;
		// Each case makes a new game whose single pass must tick, so the step record is reset to
		// the start-up state first.
		freshTickRecord();
		auto* first = newScene();
		{
			auto game = newGame(first);
			game->printFPSEnabled = false;
			addScene(*game, "b");
			addScene(*game, "c");
			bool deleteOldAfterRequests = false;
			first->onUpdate = [&](CountingScene& scene) {
				for (const auto& request : c.requests) {
					scene.game->switchScene(request.key, request.deleteOld);
				}
				// Taken after all requests: in "a missing key cancels" the cancelling request
				// still leaves the field true while "a" stays current.
				deleteOldAfterRequests = scene.game->deleteOldScene;
			};
			game->performGameLoop();

			EXPECT_EQ(game->currentSceneKey, c.current);
			EXPECT_EQ(game->currentScene, game->scenes.at(c.current));
			EXPECT_EQ(deleteOldAfterRequests, c.deleteOldScene);
			EXPECT_EQ(deletions, c.firstDeleted ? 1 : 0);
			EXPECT_EQ(game->scenes.count("a"), c.firstDeleted ? 0u : 1u);
			// When "a" was deleted by the switch, first points at a destroyed scene and is not
			// read.
			if (!c.firstDeleted) {
				EXPECT_EQ(first->renders, c.drawn ? 1 : 0);
			}
			EXPECT_FALSE(game->switchingScene);
			EXPECT_EQ(log.texts(Log::Level::Info), c.infos);
			EXPECT_EQ(log.texts(Log::Level::Warning), c.warnings);
		}
		// Three in every case. With deletion, the switch destroys "a" (1), and the game then
		// destroys "b" and "c" (3). Otherwise the game destroys all three.
		EXPECT_EQ(deletions, 3) << "the game deletes the scenes it holds";
	}
}

TEST_F(GameLoopTest, SceneIsNotUpdatedWhileInputIsInactiveButStillDrawn) {
	auto* scene = newScene();
	auto game = newGame(scene);
	vesk::inputActive = false;
	game->performGameLoop();
	EXPECT_EQ(scene->updates, 0);
	EXPECT_EQ(scene->renders, 1);
}

TEST_F(GameLoopTest, WindowOfSizeZeroSkipsDrawingButTheTickGoesOn) {
	auto* scene = newScene();
	auto game = newGame(scene);
	game->printFPSEnabled = false;
	keyboard.keyDownListener(GLFW_KEY_A);
	mouse.scrollDelta = 1;
	// vesk::window is made null here instead of resizing the shared window to zero.
	vesk::window = nullptr; // no window has no size
	game->performGameLoop();
	EXPECT_EQ(scene->updates, 1);
	EXPECT_EQ(scene->renders, 0);
	EXPECT_EQ(log.texts(Log::Level::Warning), std::vector<std::string>{"Window size 0 -- Draw skipped"});
	// The edges and the scroll delta are cleared even though this tick drew nothing.
	EXPECT_TRUE(keyboard.justPressed.empty());
	EXPECT_EQ(mouse.scrollDelta, 0);
	EXPECT_TRUE(game->isRunning);
}

TEST_F(GameLoopTest, FrameCounterMovesItsWindowByOneSecondPerReport) {
	now = 10;
	auto game = newGame(newScene());
	const struct {
		double time;
		const char* report; // or none
	} ticks[] = {
	    {10.5, nullptr},
	    {11.0, "2FPS"},
	    {11.5, nullptr},
	    // A stall of three seconds: the next three ticks report, each with a small count.
	    {14.6, "2FPS"},
	    {14.7, "1FPS"},
	    {14.8, "1FPS"},
	    {14.9, nullptr},
	};
	// Each call counts a frame; once a second has passed since fpsWindowStart, it logs the count,
	// moves the start by one second and counts anew. From 11 at 14.6 the count is 2, the start
	// goes to 12, and 14.7 and 14.8 each report 1, moving it to 13 and 14.
	for (const auto& tick : ticks) {
		SCOPED_TRACE(tick.time);
		log.clear();
		now = tick.time;
		game->printFPS();
		if (tick.report != nullptr) {
			EXPECT_EQ(log.texts(Log::Level::Info), std::vector<std::string>{tick.report});
		} else {
			EXPECT_TRUE(log.entries.empty());
		}
	}
	EXPECT_EQ(game->fpsWindowStart, 14.0);
	EXPECT_EQ(game->frames, 1);
}

namespace {

// A game whose splash scenes are counting ones.
class SplashGame : public Game {
public:
	int splashes;
	int* deletions;
	SplashGame(Scene* first, int splashes, int* deletions)
	    : Game("menu", first, true), splashes(splashes), deletions(deletions) {}
	// Each splash gets the fixture's counter, so splashes that are dropped or destroyed show up in
	// deletions.
	void addSplashes() override {
		for (int i = 0; i < splashes; i++) {
			addSplash(new CountingSplash(this, deletions));
		}
	}
};

std::string nextOf(Game& game, const std::string& key) {
	// A reference dynamic_cast throws std::bad_cast if the scene under the key is not a
	// Scene_Splash, so the test fails on an exception instead of reading a wrong type.
	return dynamic_cast<Scene_Splash&>(*game.scenes.at(key)).nextSceneKey;
}

} // namespace

TEST_F(GameLoopTest, SplashScenesAreChainedInFrontOfTheFirstScene) {
	auto* menu = newScene();
	SplashGame game(menu, 2, &deletions);
	game.init();
	EXPECT_EQ(game.numSplashScenes, 2u);
	EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH1");
	EXPECT_EQ(game.currentScene, game.scenes.at("SCENE_SPLASH1"));
	EXPECT_EQ(nextOf(game, "SCENE_SPLASH1"), "SCENE_SPLASH2");
	EXPECT_EQ(nextOf(game, "SCENE_SPLASH2"), "menu");
	EXPECT_EQ(game.scenes.size(), 3u);
}

TEST_F(GameLoopTest, WithoutSplashScenesTheFirstSceneStarts) {
	auto* menu = newScene();
	SplashGame game(menu, 0, &deletions);
	game.init();
	EXPECT_EQ(game.numSplashScenes, 0u);
	EXPECT_EQ(game.currentSceneKey, "menu");
	EXPECT_EQ(game.currentScene, menu);
}

TEST_F(GameLoopTest, SplashUnderATakenKeyIsReportedAndNotKept) {
	auto* menu = newScene();
	{
		SplashGame game(menu, 2, &deletions);
		// Registered before init, so the second splash finds its key taken.
		auto* taken = addScene(game, "SCENE_SPLASH2");
		game.init();
		EXPECT_EQ(log.texts(Log::Level::Error),
		          std::vector<std::string>{
		              "Scene with name\"SCENE_SPLASH2\" already exists, splash scene could not be inserted."});
		EXPECT_EQ(game.scenes.at("SCENE_SPLASH2"), taken);
		EXPECT_EQ(deletions, 1) << "the splash that was not inserted";
		// The first splash still names SCENE_SPLASH2, which now leads to the scene that held the
		// key.
		EXPECT_EQ(nextOf(game, "SCENE_SPLASH1"), "SCENE_SPLASH2");
		EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH1");
	}
	// Four: the splash that was not inserted, then menu, SCENE_SPLASH1 and the taken scene,
	// destroyed with the game.
	EXPECT_EQ(deletions, 4);
}

namespace {

struct CleanCall {
	Shader* shader;
	// Read from GL, not from the shader, so a call shows which program the game had bound when it
	// called clean.
	GLint currentProgram;
	Shader* optionsShader;
	std::vector<Light*>* lights;
	NodeRenderable* renderable;
};

void record(std::vector<CleanCall>& calls, Shader* shader, RenderOptions* options, NodeRenderable* renderable) {
	GLint program = 0;
	glGetIntegerv(GL_CURRENT_PROGRAM, &program);
	// Runs before the base clean, so the recorded program is the one draw bound, not one clean may
	// bind itself.
	calls.push_back({shader, program, options->shader, options->lights, renderable});
}

class RecordingShader : public Shader {
public:
	std::vector<CleanCall>& calls;
	// NodeResource is named in the initializer list, which C++ allows for a virtual base, so this
	// class initializes it directly.
	explicit RecordingShader(std::vector<CleanCall>& calls) : NodeResource(true), calls(calls) {
		setSource("#version 150\nin vec3 aVertexPosition;\nvoid main() { gl_Position = vec4(aVertexPosition, 1.0); }\n",
		          "#version 150\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n");
	}
	void clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* renderable) override {
		record(calls, this, options, renderable);
		Shader::clean(stack, options, renderable);
	}
};

class RecordingComposedShader : public ComponentShaderBase {
public:
	std::vector<CleanCall>& calls;
	explicit RecordingComposedShader(std::vector<CleanCall>& calls)
	    : NodeResource(true), ComponentShaderBase(true), calls(calls) {
		compileShader();
	}
	void clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* renderable) override {
		record(calls, this, options, renderable);
		ComponentShaderBase::clean(stack, options, renderable);
	}
};

} // namespace

TEST_F(GameLoopTest, DrawCleansEveryShaderWithAProgramOnceWithTheSceneLightsBeforeTheScene) {
	std::vector<CleanCall> calls;
	RecordingShader plain(calls);
	RecordingShader plainWithoutProgram(calls);
	RecordingComposedShader composed(calls);
	RecordingComposedShader composedWithoutProgram(calls);
	// Only these two get programs; the other two are built but never loaded, and draw must pass
	// them by.
	plain.load();
	composed.load();
	// Cleared on both composed shaders, so the checks below show draw setting the flag again.
	composed.lightsDirty = false;
	composedWithoutProgram.lightsDirty = false;

	auto* scene = newScene();
	DirectionalLight light(glm::vec3(1.f), 0.2f);
	scene->lights.push_back(&light);
	auto game = newGame(scene);
	game->draw();
	expectNoGLError();

	std::vector<Shader*> cleaned;
	for (const auto& call : calls) {
		cleaned.push_back(call.shader);
		SCOPED_TRACE(call.shader == &plain ? "plain" : "composed");
		// Equality means draw bound each shader's own program before calling its clean.
		EXPECT_EQ(call.currentProgram, call.shader->programId);
		EXPECT_EQ(call.optionsShader, call.shader);
		EXPECT_EQ(call.lights, &scene->lights);
		EXPECT_EQ(call.renderable, nullptr);
	}
	EXPECT_EQ(cleaned, (std::vector<Shader*>{&plain, &composed})) << "once each, in the order of the live list";
	EXPECT_TRUE(composed.lightsDirty);
	EXPECT_TRUE(composedWithoutProgram.lightsDirty) << "set on every composed shader, loaded or not";

	EXPECT_EQ(scene->renders, 1);
	EXPECT_EQ(scene->shaderSeen, nullptr) << "the scene starts without a current shader";
	EXPECT_EQ(scene->lightsSeen, &scene->lights);
	const int window[4] = {0, 0, GLEnvironment::width, GLEnvironment::height};
	EXPECT_TRUE(std::equal(window, window + 4, scene->viewport));
	GLint viewport[4] = {};
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_TRUE(std::equal(window, window + 4, viewport));

	// A scene given explicitly is drawn in place of the current one.
	auto* other = addScene(*game, "b");
	calls.clear();
	// Two clean calls again show the shaders are cleaned on every draw, including draw of an
	// explicit scene.
	game->draw(other);
	EXPECT_EQ(other->renders, 1);
	EXPECT_EQ(scene->renders, 1);
	EXPECT_EQ(calls.size(), 2u);

	plain.unload();
	composed.unload();
}

TEST_F(GameLoopTest, RequestedScreenshotIsTakenByTheNextDrawnTick) {
	std::filesystem::remove_all("data");
	auto* first = newScene();
	auto game = newGame(first);
	game->printFPSEnabled = false;
	addScene(*game, "b");
	const struct {
		const char* name;
		bool switching, windowless;
		size_t screenshots;
		bool stillRequested;
	} ticks[] = {
	    {"switching tick", true, false, 0, true},
	    {"window of size 0", false, true, 0, true},
	    {"drawn", false, false, 1, false},
	    {"drawn again", false, false, 0, false},
	};
	Game::requestScreenshot();
	for (const auto& tick : ticks) {
		SCOPED_TRACE(tick.name);
		log.clear();
		// The lambda takes tick by reference; it is replaced on every iteration, so it never
		// outlives the entry it reads.
		first->onUpdate = [&](CountingScene& scene) {
			if (tick.switching) {
				// A switch to the current scene still makes this a switching tick, which draws
				// nothing.
				scene.game->switchScene("a", false);
			}
		};
		vesk::window = tick.windowless ? nullptr : GLEnvironment::window();
		now += 8 * unit;
		game->performGameLoop();
		size_t screenshots = 0;
		for (const auto& text : log.texts(Log::Level::Info)) {
			// rfind at position 0 tests whether the text starts with the prefix.
			screenshots += text.rfind("Screenshot \"../screenshots/", 0) == 0 ? 1 : 0;
		}
		EXPECT_EQ(screenshots, tick.screenshots);
		// The request survives the ticks that draw nothing and is cleared only by the tick that
		// saves the picture.
		EXPECT_EQ(Game::screenshotRequested, tick.stillRequested);
	}
	vesk::window = GLEnvironment::window();
	expectNoGLError();
}
