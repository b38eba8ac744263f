// Sound assets against OpenAL Soft's null device: a whole-file or streamed sound with the entry's
// position switch and category, the built-in sound for an entry without "src", and loading.

#include "content/AssetAudio.h"
#include "audio/NodeOpenAL.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "audio/SoundFixtures.h"
#include "content/ContentFixtures.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each file has its own length, by which the tests tell which one a sound holds.
constexpr long shortFrames = 300;
// short.wav is stereo, so its 300 frames give 600 samples (shortFrames * 2), while the built-in
// SCENE.ogg is mono, so its sample count equals its 700 frames; the two counts never coincide.
constexpr long builtInFrames = 700;

// Writes the test files once for the suite; the entries' "src" values resolve under assets/audio,
// and the built-in sound comes from "assets/engine basics".
class AssetAudioTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		std::filesystem::create_directories("assets/audio/sub");
		std::filesystem::create_directories("assets/engine basics");
		ASSERT_TRUE(soundfixtures::writeRamp("assets/audio/sub/short.wav", shortFrames, 2));
		ASSERT_TRUE(soundfixtures::writeRamp("assets/engine basics/SCENE.ogg", builtInFrames, 1, 44100, SF_FORMAT_OGG));
	}
	// Closes OpenAL once, after every test in the suite has run.
	static void TearDownTestSuite() { NodeOpenAL::closeOpenAL(); }
};

} // namespace

// Beyond the defaults, the cases show that a backslash in "src" finds the same file as a slash,
// "positional": 1 counts as true, "NO_AUDIO" falls back to the built-in sound as a missing "src"
// does, and a "stream" that is not a boolean is reported and read as false.
TEST_F(AssetAudioTest, BuildsAWholeOrStreamedSoundFromTheEntry) {
	const std::string substitute = "Loaded audio without a src: SCENE substitution in effect.";
	const struct {
		const char* entry;
		bool stream;
		bool positional;
		const char* category;
		int samples;
		std::vector<std::string> warnings;
	} cases[] = {
	    {R"({"src": "sub/short.wav"})", false, false, "other", shortFrames * 2, {}},
	    {R"({"src": "sub\\short.wav", "positional": true, "category": "sfx"})",
	     false,
	     true,
	     "sfx",
	     shortFrames * 2,
	     {}},
	    {R"({"src": "sub/short.wav", "stream": true, "category": "music"})", true, false, "music", shortFrames * 2, {}},
	    {R"({"stream": true, "positional": 1})", true, true, "other", builtInFrames, {substitute}},
	    {R"({"src": "NO_AUDIO"})", false, false, "other", builtInFrames, {substitute}},
	    {R"({"id": "a", "type": "audio", "src": "sub/short.wav", "stream": "yes"})",
	     false,
	     false,
	     "other",
	     shortFrames * 2,
	     {"Asset \"a\" of type \"audio\": \"stream\" is not true or false; false is used."}},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.entry);
		LogCapture log;
		std::unique_ptr<AssetAudio> asset(AssetAudio::create(fixtures::json(k.entry), nullptr));
		OpenAL_Sound* sound = asset->sound;
		if (k.stream) {
			auto* stream = dynamic_cast<OpenAL_SoundStream*>(sound);
			ASSERT_NE(stream, nullptr);
			// Streams are built with four buffers of 4410 samples each, that is 0.1 s per buffer
			// at 44100 Hz.
			EXPECT_EQ(stream->samplesPerBuffer, 4410);
			EXPECT_EQ(stream->numBuffers, 4);
		} else {
			ASSERT_NE(dynamic_cast<OpenAL_SoundSimple*>(sound), nullptr);
		}
		EXPECT_EQ(sound->source->positional, k.positional);
		EXPECT_EQ(sound->category, k.category);
		// The asset keeps its sound, so the sound is not released with a scene tree.
		EXPECT_FALSE(sound->autoRelease);
		// The sample count tells which file was opened: 600 for short.wav, 700 for the built-in
		// sound.
		EXPECT_EQ(sound->source->buffer->sampleCount, k.samples);
		EXPECT_EQ(log.texts(Log::Level::Warning), k.warnings);
	}
}

// The asset tracks loading with its own flag. After the sound is unloaded behind the asset's back,
// a second load() leaves the sound unloaded, and a second unload() leaves the asset unloaded.
TEST_F(AssetAudioTest, LoadingFollowsTheAssetsOwnFlag) {
	std::unique_ptr<AssetAudio> asset(AssetAudio::create(fixtures::json(R"({"src": "sub/short.wav"})"), nullptr));
	asset->load();
	EXPECT_TRUE(asset->loaded);
	EXPECT_TRUE(asset->sound->loaded);
	asset->sound->unload();
	asset->load();
	EXPECT_FALSE(asset->sound->loaded) << "a loaded asset does not load again";
	asset->unload();
	EXPECT_FALSE(asset->loaded);
	asset->unload();
	EXPECT_FALSE(asset->loaded);
}
