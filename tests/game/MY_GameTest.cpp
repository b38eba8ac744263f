// The game object as the entry point builds it: the title scene first and no splash, the music
// that starts silent and fades in, the square window, and the game's resources.

#include "GameFixture.h"

#include "MY_Scene_Menu.h"

#include "audio/OpenAL_Sound.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_Source.h"
#include "content/AssetAudio.h"
#include "content/Scenario.h"

#include <AL/al.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <fstream>

using gamefixture::GameTest;

// One start-up of the engine and the game's resources for every test of the program.
testing::Environment* const gameEnvironment = testing::AddGlobalTestEnvironment(new gamefixture::GameEnvironment);

namespace {

float sourceGain(const OpenAL_Sound* sound) {
	ALfloat gain = -1;
	alGetSourcef(sound->source->sourceId, AL_GAIN, &gain);
	return gain;
}

ALint sourceInt(const OpenAL_Sound* sound, ALenum what) {
	ALint value = -1;
	alGetSourcei(sound->source->sourceId, what, &value);
	return value;
}

VESK_AUDIO_SECOND_NODE_BEGIN
// A sound that remembers the gain its source had when it was told to play.
class GainRecordingSound : public OpenAL_SoundSimple {
public:
	float gainAtPlay = -1;

	GainRecordingSound() : NodeResource(true), OpenAL_SoundSimple("assets/audio/bgm.ogg", false, true, "music") {}

	void play(bool loop) override {
		OpenAL_SoundSimple::play(loop);
		gainAtPlay = sourceGain(this);
	}
};
VESK_AUDIO_SECOND_NODE_END

} // namespace

TEST_F(GameTest, ResourcesHoldTheGameScenarioRegisteredAndLoaded) {
	ASSERT_NE(MY_ResourceManager::scenario, nullptr);
	EXPECT_EQ(MY_ResourceManager::scenario->src, "assets/scenario.json");
	ASSERT_EQ(ResourceManager::resources.size(), 1u);
	EXPECT_EQ(ResourceManager::resources[0], static_cast<NodeResource*>(MY_ResourceManager::scenario));
	EXPECT_TRUE(MY_ResourceManager::scenario->loaded);
	for (const char* id : {"CLOUDS", "ENVIRONMENT", "POT", "GRASS", "CAN", "MENU"}) {
		EXPECT_NE(MY_ResourceManager::scenario->getAsset("texture", id), nullptr) << id;
	}
	for (Asset* asset : Scenario::defaultAssets) {
		EXPECT_TRUE(asset->loaded);
	}
}

TEST_F(GameTest, StartsInTheTitleSceneWithoutSplashesAndWithAVisibleCursor) {
	vesk::cursorMode = GLFW_CURSOR_DISABLED;
	glfwSetInputMode(vesk::window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
	MY_Game& game = startGame();
	EXPECT_EQ(game.numSplashScenes, 0u);
	EXPECT_EQ(game.currentSceneKey, "menu");
	ASSERT_EQ(game.scenes.size(), 1u);
	EXPECT_NE(dynamic_cast<MY_Scene_Menu*>(game.currentScene), nullptr);
	EXPECT_EQ(game.scenes.at("menu"), game.currentScene);
	EXPECT_TRUE(game.isRunning);
	EXPECT_EQ(vesk::cursorMode, GLFW_CURSOR_NORMAL);
	EXPECT_EQ(cursorMode(), GLFW_CURSOR_NORMAL);
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
}

TEST_F(GameTest, MusicPlaysLoopedFromSilenceAndFadesInByAThousandthPerTick) {
	MY_Game& game = startGame();
	OpenAL_Sound* music = game.music;
	ASSERT_EQ(music, MY_ResourceManager::scenario->getAudio("BGM")->sound);
	EXPECT_EQ(music->category, "music");
	EXPECT_EQ(music->gain, 0.f);
	EXPECT_EQ(sourceGain(music), 0.f);
	EXPECT_EQ(sourceInt(music, AL_SOURCE_STATE), AL_PLAYING);

	// The sum in single precision: 500 steps stay just under a half, 1000 just under 1, and the
	// 1001st reaches 1. The fade goes on while the scene is not updated.
	const struct {
		int ticks; // in total
		bool unfocused;
		float above, below; // exclusive bounds of the gain
	} checkpoints[] = {
	    {1, false, 0.0009f, 0.0011f}, {500, false, 0.499f, 0.5f},      {700, true, 0.699f, 0.701f},
	    {1000, false, 0.999f, 1.f},   {1001, false, 0.9999f, 1.0001f}, {1100, true, 0.9999f, 1.0001f},
	};
	int ticks = 0;
	for (const auto& checkpoint : checkpoints) {
		vesk::inputActive = !checkpoint.unfocused;
		while (ticks < checkpoint.ticks) {
			game.update(nextStep());
			ticks++;
		}
		SCOPED_TRACE(testing::Message() << "after " << ticks << " ticks");
		EXPECT_GT(music->gain, checkpoint.above);
		EXPECT_LT(music->gain, checkpoint.below);
		if (ticks > 1000) {
			EXPECT_EQ(music->gain, 1.f);
		}
		const float expected = music->gain;
		// The source hears it at once, times the master and the category gain.
		EXPECT_FLOAT_EQ(sourceGain(music), expected * gamefixture::masterGain * gamefixture::musicGain);
	}
	vesk::inputActive = true;
	// The source is looping, and the stream is fed by the updates: still playing.
	EXPECT_EQ(sourceInt(music, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(GameTest, WindowIsKeptSquareEveryTickEvenWithoutInput) {
	MY_Game& game = startGame();
	const struct {
		int width, height;
		int side;
		bool inputActive;
	} cases[] = {
	    {800, 600, 600, true},
	    {600, 800, 600, true},
	    {501, 500, 500, false},
	    {300, 300, 300, true},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
		vesk::inputActive = c.inputActive;
		setWindowSize(c.width, c.height);
		game.update(nextStep());
		EXPECT_EQ(windowSize(), std::make_pair(c.side, c.side));
	}
	vesk::inputActive = true;
}

TEST_F(GameTest, UnfocusedGameDoesNotUpdateItsScene) {
	MY_Game& game = startGame();
	auto* menu = dynamic_cast<MY_Scene_Menu*>(game.currentScene);
	ASSERT_NE(menu, nullptr);
	vesk::inputActive = false;
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	game.update(nextStep());
	EXPECT_FALSE(game.switchingScene) << "the title scene did not see the click";
	EXPECT_EQ(game.scenes.count("main"), 0u);
	vesk::inputActive = true;
	game.update(nextStep());
	EXPECT_TRUE(game.switchingScene);
	EXPECT_EQ(game.scenes.count("main"), 1u);
}

// A scenario without "BGM": the default sound stands in, with one warning, however many ticks.
TEST_F(GameTest, MissingMusicWarnsOnceAndTheDefaultSoundFadesIn) {
	{
		std::ifstream in("assets/scenario.json");
		std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		const std::string bgm = "\t\t{ \"id\": \"BGM\", \"type\": \"audio\", \"src\": \"bgm.ogg\", \"stream\": true, "
		                        "\"category\": \"music\" },\n";
		const size_t at = text.find(bgm);
		ASSERT_NE(at, std::string::npos);
		text.erase(at, bgm.size());
		std::ofstream("assets/no-music.json") << text;
	}
	Scenario* const mainScenario = MY_ResourceManager::scenario;
	auto* variant = new Scenario("assets/no-music.json");
	variant->load();
	MY_ResourceManager::scenario = variant;
	{
		MY_Game& game = startGame();
		for (int i = 0; i < 10; i++) {
			game.update(nextStep());
		}
		EXPECT_EQ(game.music, Scenario::defaultAudio->sound);
		EXPECT_FLOAT_EQ(game.music->gain, 0.01f);
		EXPECT_EQ(log.texts(Log::Level::Warning),
		          (std::vector<std::string>{"No asset of type \"audio\" found.", "Audio \"BGM\" not found."}));
		game.music->stop();
		game.music->gain = 1.f;
		this->game.reset();
	}
	MY_ResourceManager::scenario = mainScenario;
	delete variant;
}

// Not a moment of the tune at full gain: the gain is 0 before the sound starts.
TEST_F(GameTest, MusicIsSilentBeforeItStartsPlaying) {
	auto* bgm = dynamic_cast<AssetAudio*>(MY_ResourceManager::scenario->getAsset("audio", "BGM"));
	ASSERT_NE(bgm, nullptr);
	OpenAL_Sound* const committed = bgm->sound;
	auto* recording = new GainRecordingSound();
	recording->gain = 1.f;
	bgm->sound = recording;
	startGame();
	EXPECT_EQ(game->music, recording);
	EXPECT_EQ(recording->gainAtPlay, 0.f);
	game.reset();
	bgm->sound = committed;
	delete recording;
}
