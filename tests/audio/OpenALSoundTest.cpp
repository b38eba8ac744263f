// Simple sounds and the gain tables, against OpenAL Soft's null device.
#include "SoundFixtures.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_Source.h"
#include "core/Transform.h"

#include <gtest/gtest.h>

using namespace soundfixtures;

namespace {

// Gives every test the gains it started with back.
class OpenALSoundTest : public testing::Test {
protected:
	float savedMaster = OpenAL_Sound::masterGain;
	std::map<std::string, float> savedCategories = OpenAL_Sound::categoricalGain;

	static void SetUpTestSuite() {
		writeRamp("second.wav", 44100, 1);
		writeRamp("blip.wav", 2205, 1);
	}
	void TearDown() override {
		OpenAL_Sound::masterGain = savedMaster;
		OpenAL_Sound::categoricalGain = savedCategories;
	}
};

} // namespace

TEST(OpenALSoundGains, StartAtOneForTheFourCategories) {
	EXPECT_EQ(OpenAL_Sound::masterGain, 1.f);
	const std::map<std::string, float> expected = {{"other", 1.f}, {"music", 1.f}, {"sfx", 1.f}, {"voice", 1.f}};
	EXPECT_EQ(OpenAL_Sound::categoricalGain, expected);
}

TEST_F(OpenALSoundTest, PlaySetsTheProductOfOwnMasterAndCategoryGain) {
	struct Case {
		float master;
		const char* category;
		float categoryGain; // negative: the category is not in the table
		float own;
		float expected;
	};
	const Case cases[] = {
	    {0.5f, "music", 0.5f, 1.f, 0.25f},
	    {1.f, "sfx", 1.f, 0.5f, 0.5f},
	    {0.8f, "voice", 0.5f, 0.5f, 0.2f},
	    {1.f, "footsteps", -1.f, 1.f, 0.f},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.category);
		OpenAL_Sound::masterGain = c.master;
		if (c.categoryGain >= 0.f) {
			OpenAL_Sound::categoricalGain[c.category] = c.categoryGain;
		}
		OpenAL_SoundSimple sound("second.wav", false, false, c.category);
		sound.gain = c.own;
		sound.play(false);
		EXPECT_NEAR(sourceFloat(sound.source->sourceId, AL_GAIN), c.expected, 1e-6);
		EXPECT_NEAR(sound.effectiveGain(), c.expected, 1e-6);
		sound.stop();
	}
	// The unknown category was added silent.
	ASSERT_EQ(OpenAL_Sound::categoricalGain.count("footsteps"), 1u);
	EXPECT_EQ(OpenAL_Sound::categoricalGain["footsteps"], 0.f);
}

TEST_F(OpenALSoundTest, UnknownCategoryBecomesAudibleOnceGivenAGain) {
	OpenAL_SoundSimple sound("second.wav", false, false, "ambience");
	sound.play(false);
	EXPECT_EQ(sourceFloat(sound.source->sourceId, AL_GAIN), 0.f);
	OpenAL_Sound::categoricalGain["ambience"] = 0.75f;
	// The gain is taken when played, not before.
	EXPECT_EQ(sourceFloat(sound.source->sourceId, AL_GAIN), 0.f);
	sound.play(false);
	EXPECT_FLOAT_EQ(sourceFloat(sound.source->sourceId, AL_GAIN), 0.75f);
	sound.stop();
}

TEST_F(OpenALSoundTest, PlayPauseStopFollowTheSource) {
	OpenAL_SoundSimple sound("second.wav", false, false, "sfx");
	Step step;
	const ALuint id = sound.source->sourceId;
	sound.update(&step);
	EXPECT_EQ(sound.getCurrentSample(), -1);
	EXPECT_EQ(sound.currentSample, -1);

	// Played looping it moves on; paused, it stays where it was.
	const auto playThenPause = [&] {
		sound.play(true);
		EXPECT_EQ(sound.source->state, AL_PLAYING);
		EXPECT_TRUE(sound.source->looping);
		EXPECT_EQ(sourceInt(id, AL_LOOPING), AL_TRUE);
		const MixerMark played;
		EXPECT_TRUE(pumpUntil(sound, [&] { return sound.currentSample > 0; }))
		    << "not moved after 30 s; the mixer wrote " << played.since() << " frames";
		sound.pause();
		sound.update(&step);
		EXPECT_EQ(sound.source->state, AL_PAUSED);
		EXPECT_EQ(sourceInt(id, AL_SOURCE_STATE), AL_PAUSED);
		EXPECT_FALSE(sound.source->looping);
		const int pausedAt = sound.getCurrentSample();
		EXPECT_GT(pausedAt, 0);
		EXPECT_EQ(sound.currentSample, pausedAt);
		return pausedAt;
	};

	// Playing a paused sound resumes it where it was, once now: what is left of the second plays.
	// A test held back until the mixer has played all of that finds it stopped, and goes round again.
	int pausedAt = 0;
	ALint resumedState = AL_NONE;
	int resumedAt = -1;
	long long mixedSinceResume = 0;
	const int attempts = untilInTime([&] {
		pausedAt = playThenPause();
		const MixerMark resumed;
		sound.play(false);
		sound.update(&step);
		resumedState = sound.source->state;
		resumedAt = sound.getCurrentSample();
		mixedSinceResume = resumed.since();
		return mixedSinceResume < 44100 - pausedAt;
	});
	ASSERT_NE(attempts, 0) << "in 20 tries the mixer played the rest of the sound before the update after resuming";
	EXPECT_EQ(resumedState, AL_PLAYING);
	EXPECT_GE(resumedAt, pausedAt);
	EXPECT_LE(resumedAt, pausedAt + mixedSinceResume) << "moved on further than the mixer played";

	sound.stop();
	sound.update(&step);
	EXPECT_EQ(sound.source->state, AL_STOPPED);
	EXPECT_FALSE(sound.source->looping);
	EXPECT_EQ(sound.getCurrentSample(), -1);
	EXPECT_EQ(sound.currentSample, -1);
}

TEST_F(OpenALSoundTest, OnceOrLoopedToTheEnd) {
	// 2205 frames: 50 ms.
	OpenAL_SoundSimple once("blip.wav", false, false, "sfx");
	once.play(false);
	ASSERT_TRUE(pumpUntil(once, [&] { return once.source->state == AL_STOPPED; }));
	EXPECT_EQ(once.currentSample, -1);

	// Still playing once the mixer has played it three times over.
	OpenAL_SoundSimple looped("blip.wav", false, false, "sfx");
	looped.play(true);
	const MixerMark played;
	ASSERT_TRUE(pumpWhileMixing(looped, 3 * 2205)) << "the mixer wrote " << played.since() << " frames in 30 s";
	Step step;
	looped.update(&step);
	EXPECT_EQ(looped.source->state, AL_PLAYING);
	looped.stop();
}

TEST_F(OpenALSoundTest, PositionalSoundFollowsItsParentInTheSceneGraph) {
	Transform root;
	auto* holder = new Transform();
	root.addChild(holder, false);
	holder->translate(1.f, 2.f, 3.f, false);
	root.translate(10.f, 0.f, 0.f, false);
	auto* positional = new OpenAL_SoundSimple("blip.wav", true, true, "sfx");
	auto* relative = new OpenAL_SoundSimple("blip.wav", false, true, "sfx");
	holder->addChild(positional, false);
	holder->addChild(relative, false);
	Step step;
	positional->update(&step);
	relative->update(&step);
	ALfloat p[3] = {};
	alGetSource3f(positional->source->sourceId, AL_POSITION, &p[0], &p[1], &p[2]);
	EXPECT_FLOAT_EQ(p[0], 11.f);
	EXPECT_FLOAT_EQ(p[1], 2.f);
	EXPECT_FLOAT_EQ(p[2], 3.f);
	alGetSource3f(relative->source->sourceId, AL_POSITION, &p[0], &p[1], &p[2]);
	EXPECT_EQ(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 0.f);
	// The tree releases both auto-release sounds when it goes.
}

TEST_F(OpenALSoundTest, DeletingASoundDeletesItsSourceAndBuffer) {
	auto* sound = new OpenAL_SoundSimple("blip.wav", false, true, "sfx");
	const ALuint sourceId = sound->source->sourceId;
	const ALuint bufferId = sound->source->buffer->bufferId;
	EXPECT_EQ(sound->source->referenceCount, 0);
	EXPECT_EQ(sound->source->buffer->referenceCount, 1);
	sound->play(false);
	// Taken and given back by one holder: auto-release deletes it.
	sound->incrementReferenceCount();
	sound->release();
	EXPECT_FALSE(alIsSource(sourceId));
	EXPECT_FALSE(alIsBuffer(bufferId));
}
