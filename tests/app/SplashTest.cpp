// The splash scenes on the started engine's 320 x 240 window: the engine's two splashes chained in
// front of a game's first scene, their pictures read back from what the loop presents at chosen
// ticks of a clock the tests control, the fade and the two animations at chosen progress values,
// the fit of the picture to the window, Enter skipping one splash at a time, and the sounds as
// OpenAL's wave writer records them. Every picture and sound is written by the tests themselves
// at the paths the engine reads.

#include "app/Configuration.h"
#include "app/Game.h"
#include "app/Scene_Splash.h"
#include "app/Scene_Splash_Engine.h"
#include "app/Scene_Splash_Larkspire.h"
#include "app/Vesk.h"
#include "audio/OpenAL_Sound.h"
#include "audio/OpenAL_Source.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Keyboard.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "render/MeshEntity.h"
#include "render/MeshInterface.h"
#include "render/OrthographicCamera.h"
#include "render/Texture.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentAlpha.h"

#include "CountingScene.h"
#include "SplashlessGame.h"
#include "StartedEngineFixture.h"
#include "audio/SoundFixtures.h"
#include "render/ImageFixtures.h"
#include "render/RenderTestKit.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double tick = 1.0 / 64;

using Colour = std::array<unsigned char, 3>;
const Colour red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, white{255, 255, 255};

// An RGB picture whose upper half is one colour and lower half another, top row first.
std::vector<unsigned char> halves(int width, int height, Colour upper, Colour lower) {
	std::vector<unsigned char> pixels;
	for (int y = 0; y < height; ++y) {
		const Colour& colour = y < height / 2 ? upper : lower;
		for (int x = 0; x < width; ++x) {
			pixels.insert(pixels.end(), colour.begin(), colour.end());
		}
	}
	return pixels;
}

// The engine's content, made here: a 2:1 engine picture (red over blue), a 1:2 second picture
// (green over white), a long loud tone and a short quieter one, so each sound can be told apart.
constexpr long engineSoundFrames = 66150;   // 1.5 s
constexpr long larkspireSoundFrames = 8820; // 0.2 s
void writeEngineContent() {
	ASSERT_TRUE(fixtures::writePng("assets/engine basics/splash-engine.png", 64, 32, 3, halves(64, 32, red, blue)));
	ASSERT_TRUE(
	    fixtures::writePng("assets/engine basics/splash-larkspire.png", 32, 64, 3, halves(32, 64, green, white)));
	ASSERT_TRUE(fixtures::writePng("wide.png", 64, 32, 3, halves(64, 32, red, blue)));
	ASSERT_TRUE(soundfixtures::writeTone("assets/engine basics/Nimbrel 2.ogg", engineSoundFrames, 0.5, SF_FORMAT_OGG));
	ASSERT_TRUE(
	    soundfixtures::writeTone("assets/engine basics/Larkspire.ogg", larkspireSoundFrames, 0.25, SF_FORMAT_OGG));
}

using rendertest::Pixel;

// A screenshot: pixels counted from the lower left corner, as the TGA file stores them.
struct Picture {
	int width = 0;
	int height = 0;
	std::vector<unsigned char> bytes;

	Pixel at(int x, int y) const {
		const size_t i = 18 + (static_cast<size_t>(y) * width + x) * 4;
		return {bytes[i + 2], bytes[i + 1], bytes[i]};
	}
};

// Each channel within [low, high].
void expectPixelBetween(const Picture& picture, int x, int y, Pixel low, Pixel high) {
	const Pixel p = picture.at(x, y);
	EXPECT_TRUE(p.r >= low.r && p.r <= high.r && p.g >= low.g && p.g <= high.g && p.b >= low.b && p.b <= high.b)
	    << "at " << x << ", " << y << ": " << p << " is not between " << low << " and " << high;
}

// The listeners of a progress event with the value, or without one.
void deliverProgress(Scene_Splash& splash, const float* progress) {
	vesk::Event event("progress");
	if (progress != nullptr) {
		event.setFloatData("progress", *progress);
	}
	splash.timeout->eventManager->handle(&event);
}
void deliverProgress(Scene_Splash& splash, float progress) {
	deliverProgress(splash, &progress);
}

class SplashTest : public StartedEngineFixture {
protected:
	LogCapture log;
	Keyboard& keyboard = Keyboard::getInstance();
	double now = 0;
	int deletions = 0;

	void SetUp() override {
		StartedEngineFixture::SetUp();
		if (IsSkipped()) {
			return;
		}
		// Powers of two keep the clock exact: every pass below is one tick of 1/64 s.
		Configuration.fps = 64;
		vesk::step.targetFrameDuration = 0;
		vesk::step.cycles = 0;
		vesk::previousTime = 0;
		vesk::inputActive = true;
		keyboard.pressed.clear();
		keyboard.justPressed.clear();
		keyboard.justReleased.clear();
		writeEngineContent();
	}

	Game::Clock clock() {
		return [this] { return now; };
	}

	// The engine's own game: its two splashes, then a counting first scene under "menu".
	std::unique_ptr<Game> newEngineGame(CountingScene*& menu) {
		menu = new CountingScene(nullptr, &deletions);
		auto game = std::make_unique<Game>("menu", menu, true, clock());
		menu->game = game.get();
		game->printFPSEnabled = false;
		return game;
	}

	void pass(Game& game) {
		now += tick;
		// The scenes update only while the window has the input: a window that another program
		// shows on the same X server takes the focus away, which is not what these tests are about.
		vesk::inputActive = true;
		game.performGameLoop();
	}

	void tapEnter() {
		keyboard.keyDownListener(GLFW_KEY_ENTER);
		keyboard.keyUpListener(GLFW_KEY_ENTER);
	}

	// Runs one pass and returns the picture that pass presented.
	Picture presentedBy(Game& game) {
		std::filesystem::remove_all("data/screenshots");
		Game::requestScreenshot();
		pass(game);
		Picture picture;
		for (const auto& entry : std::filesystem::directory_iterator("data/screenshots")) {
			picture.bytes = fixtures::readBytes(entry.path());
		}
		if (picture.bytes.size() >= 18) {
			picture.width = picture.bytes[12] | picture.bytes[13] << 8;
			picture.height = picture.bytes[14] | picture.bytes[15] << 8;
		}
		EXPECT_EQ(picture.width, windowWidth);
		EXPECT_EQ(picture.height, windowHeight);
		EXPECT_EQ(picture.bytes.size(), 18u + windowWidth * windowHeight * 4u);
		if (picture.bytes.size() != 18u + windowWidth * windowHeight * 4u) {
			picture.width = picture.height = 0;
			picture.bytes.assign(18 + 4, 0);
		}
		return picture;
	}
};

template <typename T> T* sceneAs(Game& game, const std::string& key) {
	const auto found = game.scenes.find(key);
	return found != game.scenes.end() ? dynamic_cast<T*>(found->second) : nullptr;
}

} // namespace

TEST_F(SplashTest, EngineGameChainsItsTwoSplashesInFrontOfTheFirstScene) {
	CountingScene* menu = nullptr;
	auto game = newEngineGame(menu);
	game->init();

	EXPECT_EQ(game->numSplashScenes, 2u);
	EXPECT_EQ(game->currentSceneKey, "SCENE_SPLASH1");
	auto* engine = sceneAs<Scene_Splash_Engine>(*game, "SCENE_SPLASH1");
	auto* larkspire = sceneAs<Scene_Splash_Larkspire>(*game, "SCENE_SPLASH2");
	ASSERT_NE(engine, nullptr);
	ASSERT_NE(larkspire, nullptr);
	EXPECT_EQ(game->currentScene, engine);
	EXPECT_EQ(engine->nextSceneKey, "SCENE_SPLASH2");
	EXPECT_EQ(larkspire->nextSceneKey, "menu");

	const struct {
		Scene_Splash* splash;
		const char* picture;
		double seconds;
		GLenum edges;
		size_t progressListeners; // the engine's replaces the base fade, the other's follows it
	} splashes[] = {
	    {engine, "assets/engine basics/splash-engine.png", 10, GL_REPEAT, 1},
	    {larkspire, "assets/engine basics/splash-larkspire.png", 4, GL_CLAMP, 2},
	};
	for (const auto& s : splashes) {
		SCOPED_TRACE(s.picture);
		EXPECT_EQ(s.splash->texture->src, s.picture);
		EXPECT_FALSE(s.splash->texture->loaded) << "read when the splash starts";
		EXPECT_EQ(s.splash->timeout->targetSeconds, s.seconds);
		EXPECT_EQ(s.splash->plane->mesh->uvEdgeMode, s.edges);
		EXPECT_EQ(s.splash->timeout->eventManager->listeners["progress"].size(), s.progressListeners);
		EXPECT_EQ(s.splash->clearColour, glm::vec3(0.f));
		EXPECT_EQ(s.splash->shader->name, "Splash Scene base shader");
		EXPECT_EQ(s.splash->orthoCamera->name, "Splash Scene ortho cam");
		EXPECT_EQ(s.splash->activeCamera, s.splash->orthoCamera);
		ASSERT_NE(s.splash->sound, nullptr);
		EXPECT_EQ(s.splash->sound->category, "sfx");
		EXPECT_TRUE(s.splash->sound->autoRelease);
		EXPECT_EQ(s.splash->sound->referenceCount, 1);
		EXPECT_EQ(s.splash->texture->referenceCount, 2) << "the splash and its quad";
	}
}

TEST_F(SplashTest, PicturesFadeAndMoveAsTheChainRunsAndItEndsInTheFirstScene) {
	CountingScene* menu = nullptr;
	auto game = newEngineGame(menu);
	game->init();

	// Ticks of each splash are counted from its first; a progress value queued in one tick is
	// heard in the next, so tick n shows p = (n - 1) / (64 x seconds). The 2:1 engine picture fills
	// the width, rows 40 to 199; the 1:2 picture fills the height, columns 100 to 219.
	const Pixel black{0, 0, 0};
	struct Sample {
		int x, y;
		Pixel low, high;
	};
	const struct {
		const char* key;
		int tick;
		std::vector<Sample> samples;
	} shots[] = {
	    // Nothing shows before the first progress value arrives.
	    {"SCENE_SPLASH1", 1, {{160, 120, black, black}, {160, 170, black, black}}},
	    // p = 0.35: alpha 0.875^5 less a flicker of up to 0.099; spun 46.38 pictures up, so blue
	    // (the lower half) shows at the top of the quad and red below it.
	    {"SCENE_SPLASH1",
	     225,
	     {{160, 180, {0, 0, 104}, {0, 0, 132}}, {160, 100, {104, 0, 0}, {132, 0, 0}}, {160, 35, black, black}}},
	    // p = 0.65: settled in place at full strength less the flicker.
	    {"SCENE_SPLASH1",
	     417,
	     {{160, 170, {229, 0, 0}, Pixel{255, 0, 0}},
	      {3, 170, {229, 0, 0}, Pixel{255, 0, 0}},
	      {160, 70, {0, 0, 229}, Pixel{0, 0, 255}},
	      {316, 70, {0, 0, 229}, Pixel{0, 0, 255}},
	      {160, 35, black, black},
	      {160, 205, black, black}}},
	    // p = 13/256: fading in at alpha 0.508, and dropped by 0.585 of a picture, so the lower
	    // half's white is at the top of the quad.
	    {"SCENE_SPLASH2",
	     14,
	     {{160, 200, {127, 127, 127}, {132, 132, 132}},
	      {130, 170, {127, 127, 127}, {132, 132, 132}},
	      {96, 200, black, black},
	      {223, 200, black, black}}},
	    // p = 0.5: in place at full strength.
	    {"SCENE_SPLASH2",
	     129,
	     {{160, 180, {0, 255, 0}, {0, 255, 0}},
	      {103, 180, {0, 255, 0}, {0, 255, 0}},
	      {160, 60, {255, 255, 255}, {255, 255, 255}},
	      {216, 60, {255, 255, 255}, {255, 255, 255}},
	      {96, 180, black, black},
	      {223, 60, black, black}}},
	};

	int splashTick = 0;
	std::string key = "SCENE_SPLASH1";
	// A splash that never hands over (its scene not updated) ends the test instead of hanging it.
	auto advanceTo = [&](const std::string& target, int targetTick) {
		while (key != target || splashTick < targetTick - 1) {
			if (splashTick > 1000) {
				return false;
			}
			pass(*game);
			splashTick++;
			if (game->currentSceneKey != key) {
				// Each splash lasts its seconds plus one tick, which hands over without drawing.
				EXPECT_EQ(splashTick, 641) << key;
				key = game->currentSceneKey;
				splashTick = 0;
			}
		}
		return true;
	};
	for (const auto& shot : shots) {
		SCOPED_TRACE(testing::Message() << shot.key << " tick " << shot.tick);
		ASSERT_TRUE(advanceTo(shot.key, shot.tick)) << key << " did not hand over after 1000 ticks";
		ASSERT_EQ(game->currentSceneKey, shot.key);
		const Picture picture = presentedBy(*game);
		splashTick++;
		for (const auto& s : shot.samples) {
			expectPixelBetween(picture, s.x, s.y, s.low, s.high);
		}
	}
	ASSERT_FALSE(HasFailure());

	// The last tick of the 4 s splash is its 257th.
	while (splashTick < 256) {
		pass(*game);
		splashTick++;
	}
	EXPECT_EQ(game->currentSceneKey, "SCENE_SPLASH2");
	pass(*game);
	EXPECT_EQ(game->currentSceneKey, "menu");
	EXPECT_EQ(game->currentScene, menu);
	EXPECT_EQ(game->scenes.size(), 1u) << "each splash is deleted as it hands over";
	EXPECT_EQ(menu->updates, 0);
	pass(*game);
	EXPECT_EQ(menu->updates, 1);
	EXPECT_EQ(menu->renders, 1);
	expectNoGLError();
}

TEST_F(SplashTest, EnterReleasedSkipsOneSplashAtATime) {
	CountingScene* menu = nullptr;
	auto game = newEngineGame(menu);
	game->init();

	// Kept beyond its splash, to see what Enter did to it.
	OpenAL_Sound* firstSound = sceneAs<Scene_Splash>(*game, "SCENE_SPLASH1")->sound;
	ASSERT_NE(firstSound, nullptr);
	firstSound->incrementReferenceCount();

	// A tap before the splash has started (its first tick) is not looked at.
	tapEnter();
	pass(*game);
	EXPECT_EQ(game->currentSceneKey, "SCENE_SPLASH1");
	EXPECT_EQ(firstSound->source->state, AL_PLAYING);
	EXPECT_FALSE(firstSound->source->looping) << "played once";
	pass(*game);

	// A tap within one event poll leaves Enter released only, and that is what counts. The
	// switching tick keeps the release for the second splash's first tick, which does not take it
	// as its own.
	tapEnter();
	pass(*game);
	EXPECT_EQ(game->currentSceneKey, "SCENE_SPLASH2");
	EXPECT_EQ(game->scenes.count("SCENE_SPLASH1"), 0u);
	EXPECT_EQ(firstSound->source->state, AL_STOPPED);
	firstSound->release();
	for (int i = 0; i < 3; ++i) {
		pass(*game);
		EXPECT_EQ(game->currentSceneKey, "SCENE_SPLASH2") << "pass " << i;
	}

	// Pressing does nothing; releasing skips.
	keyboard.keyDownListener(GLFW_KEY_ENTER);
	pass(*game);
	EXPECT_EQ(game->currentSceneKey, "SCENE_SPLASH2");
	keyboard.keyUpListener(GLFW_KEY_ENTER);
	pass(*game);
	EXPECT_EQ(game->currentSceneKey, "menu");
	EXPECT_EQ(game->scenes.size(), 1u);
	pass(*game);
	EXPECT_EQ(menu->updates, 1);
}

TEST_F(SplashTest, BaseFadeFollowsProgress) {
	const struct {
		bool given;
		float progress;
		float alpha;
	} cases[] = {
	    {true, 0.f, 0.f},
	    {true, 0.05f, 0.5f},
	    {true, 0.1f, 1.f},
	    {true, 0.5f, 1.f},
	    {true, 0.9f, 1.f},
	    {true, 0.95f, 0.5f},
	    {true, 1.f, 0.f},
	    // An event without the value counts as 0.
	    {false, 0.5f, 0.f},
	};
	Scene_Splash plain(nullptr, new Texture("wide.png", false, true, true), nullptr, 1.f, glm::vec3(0.f));
	Scene_Splash_Larkspire larkspire(nullptr);
	for (Scene_Splash* splash : {&plain, static_cast<Scene_Splash*>(&larkspire)}) {
		for (const auto& c : cases) {
			SCOPED_TRACE(testing::Message() << (splash == &plain ? "base" : "second splash") << ", p = " << c.progress);
			splash->alphaComponent->isDirty = false;
			splash->shader->isDirty = false;
			deliverProgress(*splash, c.given ? &c.progress : nullptr);
			EXPECT_NEAR(splash->alphaComponent->alpha, c.alpha, 1e-5f);
			EXPECT_TRUE(splash->alphaComponent->isDirty);
			EXPECT_TRUE(splash->shader->isDirty);
		}
	}
}

TEST_F(SplashTest, EngineSplashFlickersSpinsAndSettles) {
	// Alpha and the offset of the picture's top edge before the random flicker (0 to 0.099, taken
	// off the alpha) and jitter (0 to 0.0049, added to the offset).
	const struct {
		float progress;
		float alpha;
		float offset;
	} cases[] = {
	    // Below 0 counts as 0.
	    {-0.1f, 0.f, 0.f},
	    {0.f, 0.f, 0.f},
	    {0.2f, 0.03125f, -35.185185f},
	    {0.3f, 0.2373047f, -43.75f},
	    {0.4f, 1.f, -48.148148f},
	    // Whole-number offsets: the picture in place.
	    {0.6f, 1.f, -50.f},
	    {0.7f, 1.f, -50.f},
	    {0.71f, 1.f, 0.f},
	    {0.9f, 1.f, -0.256f},
	    {0.975f, 0.25f, -4.20175f},
	    {1.f, 0.0625f, -8.192f},
	};
	Scene_Splash_Engine splash(nullptr);
	MeshInterface* mesh = splash.plane->mesh;
	float largestFlicker = 0.f;
	float largestJitter = 0.f;
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << "p = " << c.progress);
		mesh->dirty = false;
		deliverProgress(splash, c.progress);
		const float flicker = c.alpha - splash.alphaComponent->alpha;
		EXPECT_GE(flicker, -1e-5f);
		EXPECT_LE(flicker, 0.099f + 1e-5f);
		const float jitter = mesh->vertices[0].v - c.offset;
		EXPECT_GE(jitter, -1e-4f);
		EXPECT_LE(jitter, 0.0049f + 1e-4f);
		EXPECT_EQ(mesh->vertices[1].v, mesh->vertices[0].v) << "the top edge";
		EXPECT_FLOAT_EQ(mesh->vertices[2].v, mesh->vertices[0].v + 1.f) << "the bottom edge";
		EXPECT_EQ(mesh->vertices[3].v, mesh->vertices[2].v);
		EXPECT_TRUE(mesh->dirty);
		largestFlicker = std::max(largestFlicker, flicker);
		largestJitter = std::max(largestJitter, jitter);
	}
	// Eleven draws of each all 0 would mean whole-number division.
	EXPECT_GT(largestFlicker, 0.0009f);
	EXPECT_GT(largestJitter, 0.00009f);
}

TEST_F(SplashTest, SecondSplashDropsInAndSlidesAway) {
	// The offset of the picture's top edge.
	const struct {
		float progress;
		float offset;
		float tolerance;
	} cases[] = {
	    // Below 0 counts as 0: one picture height up.
	    {-0.5f, -1.f, 0.f},
	    {0.f, -1.f, 0.f},
	    // Overshooting, then almost settled; the slide begins after the half.
	    {0.25f, 0.0771026f, 1e-5f},
	    {0.5f, -0.0040036f, 1e-5f},
	    {0.55f, 0.0018477f, 1e-5f},
	    // Settled exactly (the end of the elastic ease), then slid a 32nd away.
	    {0.75f, -0.03125f, 1e-6f},
	    // A whole picture height away, the bounce all but gone.
	    {1.f, -1.00001f, 1e-5f},
	};
	Scene_Splash_Larkspire splash(nullptr);
	MeshInterface* mesh = splash.plane->mesh;
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << "p = " << c.progress);
		mesh->dirty = false;
		deliverProgress(splash, c.progress);
		EXPECT_NEAR(mesh->vertices[0].v, c.offset, c.tolerance);
		EXPECT_EQ(mesh->vertices[1].v, mesh->vertices[0].v);
		EXPECT_FLOAT_EQ(mesh->vertices[2].v, mesh->vertices[0].v + 1.f);
		EXPECT_EQ(mesh->vertices[3].v, mesh->vertices[2].v);
		EXPECT_TRUE(mesh->dirty);
	}
}

TEST_F(SplashTest, PictureIsFittedInsideTheWindowAndCentred) {
	const struct {
		int width, height;
		const char* picture;
		glm::vec3 scale, translation;
	} cases[] = {
	    {800, 800, "wide.png", {800, 400, 1}, {400, 400, 0}},
	    {1600, 400, "wide.png", {800, 400, 1}, {800, 200, 0}},
	    {320, 240, "assets/engine basics/splash-larkspire.png", {120, 240, 1}, {160, 120, 0}},
	    // A picture that could not be read has no shape: a square.
	    {320, 240, "missing.png", {240, 240, 1}, {160, 120, 0}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << c.picture << " in " << c.width << " x " << c.height);
		glfwSetWindowSize(vesk::window, c.width, c.height);
		int width = 0;
		int height = 0;
		glfwGetWindowSize(vesk::window, &width, &height);
		ASSERT_EQ(width, c.width);
		ASSERT_EQ(height, c.height);

		Scene_Splash splash(nullptr, new Texture(c.picture, false, true, true), nullptr, 5.f, glm::vec3(0.f));
		Transform* holder = splash.plane->firstParent();
		Step step;
		step.deltaTime = tick;
		// Square until the picture is read at the start.
		splash.update(&step);
		EXPECT_EQ(holder->scaleVector, glm::vec3(c.height, c.height, 1));
		splash.update(&step);
		EXPECT_EQ(holder->scaleVector, c.scale);
		EXPECT_EQ(holder->translationVector, c.translation);
		EXPECT_EQ(splash.orthoCamera->left, 0.f);
		EXPECT_EQ(splash.orthoCamera->right, static_cast<float>(c.width));
		EXPECT_EQ(splash.orthoCamera->bottom, 0.f);
		EXPECT_EQ(splash.orthoCamera->top, static_cast<float>(c.height));

		// Without a window (size 0) the fit is kept as it was.
		GLFWwindow* window = vesk::window;
		vesk::window = nullptr;
		splash.update(&step);
		vesk::window = window;
		EXPECT_EQ(holder->scaleVector, c.scale);
		EXPECT_EQ(holder->translationVector, c.translation);
	}
	EXPECT_EQ(log.count(Log::Level::Error), 1u) << "the unreadable picture";
	expectNoGLError();
}

TEST_F(SplashTest, SilentSplashWithAnUnreadablePictureRunsAndIsSkipped) {
	auto* menu = new CountingScene(nullptr, &deletions);
	SplashlessGame game("menu", menu, true, clock());
	menu->game = &game;
	game.printFPSEnabled = false;
	game.addSplash(new Scene_Splash(&game, new Texture("missing.png", false, true, true), nullptr, 1.f,
	                                glm::vec3(0.2f, 0.4f, 0.6f)));
	game.init();
	ASSERT_EQ(game.currentSceneKey, "SCENE_SPLASH1");

	pass(game);
	const auto errors = log.texts(Log::Level::Error);
	ASSERT_EQ(errors.size(), 1u);
	EXPECT_EQ(errors[0].rfind("Texture \"missing.png\" could not be decoded", 0), 0u) << errors[0];
	// The background shows beside the square quad.
	const Picture picture = presentedBy(game);
	expectPixelBetween(picture, 5, 5, {50, 101, 152}, {52, 103, 154});

	tapEnter();
	pass(game);
	EXPECT_EQ(game.currentSceneKey, "menu");
	EXPECT_EQ(game.scenes.size(), 1u);
	expectNoGLError();
}

TEST_F(SplashTest, PictureIsShownAgainAfterFullScreenThereAndBack) {
	auto* menu = new CountingScene(nullptr, &deletions);
	SplashlessGame game("menu", menu, true, clock());
	menu->game = &game;
	game.printFPSEnabled = false;
	game.addSplash(new Scene_Splash(&game, new Texture("wide.png", false, true, true), nullptr, 1.f, glm::vec3(0.f)));
	game.init();
	// Half way through a one-second splash: full strength.
	for (int i = 0; i < 32; ++i) {
		pass(game);
	}
	game.toggleFullScreen();
	pass(game);
	game.toggleFullScreen();
	const Picture picture = presentedBy(game);
	expectPixelBetween(picture, 160, 170, {255, 0, 0}, {255, 0, 0});
	expectPixelBetween(picture, 160, 70, {0, 0, 255}, {0, 0, 255});
	expectPixelBetween(picture, 160, 35, {0, 0, 0}, {0, 0, 0});
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);
	expectNoGLError();
}

namespace {

// Child side: records the output of the body in the WAV, then shuts down and ends the process.
[[noreturn]] void recordInThisProcess(const std::string& wav, const std::function<void()>& body) {
	soundfixtures::recordOutputTo(wav, wav + ".conf");
	body();
	vesk::destruct();
	soundfixtures::closeAudioDevice();
	std::exit(0);
}

} // namespace

TEST_F(SplashTest, EachSplashPlaysItsSoundOnceAndEnterStopsIt) {
	using namespace soundfixtures;
	const std::string wav = absolutePath("splash-sounds.wav");
	// Every wait is measured by the frames the mixer has written: on a busy machine it falls
	// behind and then catches up at once with whatever is playing by then.
	const auto play = [this] {
		CountingScene* menu = nullptr;
		auto game = newEngineGame(menu);
		game->init();
		// Kept beyond its splash, so that what stops it is Enter and not its deletion.
		OpenAL_Sound* first = sceneAs<Scene_Splash>(*game, "SCENE_SPLASH1")->sound;
		first->incrementReferenceCount();
		const ALuint firstSource = first->source->sourceId;

		// The first splash starts and plays its 1.5 s sound; Enter stops it once the mixer has
		// played 0.3 s of it.
		const MixerMark started;
		pass(*game);
		ALint heard = 0;
		MixerMark heardAt;
		const bool reached = waitUntil([&] {
			heardAt = MixerMark();
			heard = sourceInt(firstSource, AL_SAMPLE_OFFSET);
			return heard >= 13230 || sourceInt(firstSource, AL_SOURCE_STATE) != AL_PLAYING;
		});
		if (!reached || heard < 13230) {
			childFails("the first sound " + std::string(reached ? "stopped" : "was still playing") + " at frame " +
			           std::to_string(heard) + " of the 13230 awaited; the mixer wrote " +
			           std::to_string(started.since()) + " frames");
		}
		tapEnter();
		pass(*game);
		if (sourceInt(firstSource, AL_SOURCE_STATE) != AL_STOPPED) {
			childFails("Enter left the first sound playing");
		}
		// It went on at most as far as the mixer wrote after its position was read. A test held back
		// until the mixer could have played most of it cannot show that Enter stopped it.
		const long long mostHeard = heard + heardAt.since();
		if (mostHeard >= engineSoundFrames * 3 / 4) {
			childHeldBack("the first sound may have played " + std::to_string(mostHeard) +
			              " frames before Enter stopped it");
		}
		first->release();
		// A silence between the two, so that they can be told apart.
		letMixerWrite(6615);
		// The second plays its 0.2 s sound whole, and once only: waited for until its source stops.
		OpenAL_Sound* second = sceneAs<Scene_Splash>(*game, "SCENE_SPLASH2")->sound;
		pass(*game);
		bool played = false;
		const MixerMark secondStarted;
		if (!pumpUntil(*second, [&] {
			    played = played || second->source->state == AL_PLAYING;
			    return played && second->source->state == AL_STOPPED;
		    })) {
			childFails("the second sound was " + std::string(played ? "still playing" : "not played") +
			           " after 30 s; the mixer wrote " + std::to_string(secondStarted.since()) + " frames");
		}
		for (int ticks = 0; game->currentSceneKey != "menu" && ticks < 2000; ticks++) {
			pass(*game);
		}
		if (game->currentSceneKey != "menu") {
			childFails("the second splash did not hand over to the menu in 2000 ticks");
		}
		pass(*game);
		// Whatever is playing now is heard for 0.1 s.
		letMixerWrite(4410);
	};
	int code = heldBackExitCode;
	for (int attempt = 1; attempt <= 10 && code == heldBackExitCode; ++attempt) {
		std::remove(wav.c_str());
		code = heldBackExitCode;
		EXPECT_EXIT(recordInThisProcess(wav, play), recordedExit(code), "");
	}
	ASSERT_NE(code, heldBackExitCode)
	    << "in each of 10 recordings the mixer played most of the first sound before Enter";
	ASSERT_EQ(code, 0);

	const auto bursts = readBursts(wav);
	ASSERT_EQ(bursts.size(), 2u);
	EXPECT_GT(bursts[0].frames, 4410) << "heard for a while";
	EXPECT_LT(bursts[0].frames, engineSoundFrames * 3 / 4) << "and stopped";
	EXPECT_NEAR(bursts[1].frames, larkspireSoundFrames, 300);
	EXPECT_GT(bursts[0].peak, 0.2f);
	EXPECT_NEAR(bursts[1].peak / bursts[0].peak, 0.5f, 0.05f) << "the second sound is the quieter one";
}
