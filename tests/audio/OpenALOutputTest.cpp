// What is actually heard, recorded by OpenAL Soft's wave writer, and running without any audio
// device. The device is opened once per process, so each case runs in a child process of its own
// that sets OpenAL up before its first audio object; the parent checks the outcome.
#include "SoundFixtures.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

using namespace soundfixtures;

namespace {

// Child side: plays each sound to its end, with 60 ms of silence after it.
void playThrough(OpenAL_Sound& sound) {
	sound.play(false);
	if (!pumpUntil(sound, [&] { return sound.source->state == AL_STOPPED; })) {
		childFails("a sound played once was still playing after 30 s");
	}
	letMixerWrite(2646);
}

// Child side: records what the body plays into the WAV, completes the file and ends the process.
[[noreturn]] void recordInThisProcess(const std::string& wav, const std::function<void()>& body) {
	recordOutputTo(wav, wav + ".conf");
	body();
	closeAudioDevice();
	std::exit(0);
}

} // namespace

TEST(AudioOutputDeathTest, GainProductIsHeardAsThatFractionOfTheAmplitude) {
	const std::string wav = absolutePath("gain-product.wav");
	std::remove(wav.c_str());
	ASSERT_TRUE(writeTone("tone.wav", 6615, 0.5));
	const auto play = [] {
		OpenAL_SoundSimple sound("tone.wav", false, false, "music");
		playThrough(sound);
		OpenAL_Sound::masterGain = 0.5f;
		OpenAL_Sound::categoricalGain["music"] = 0.5f;
		playThrough(sound);
		// A category the table lacks is silent.
		OpenAL_SoundSimple unknown("tone.wav", false, false, "unheard");
		playThrough(unknown);
	};
	EXPECT_EXIT(recordInThisProcess(wav, play), testing::ExitedWithCode(0), "");
	const auto bursts = readBursts(wav);
	ASSERT_EQ(bursts.size(), 2u);
	EXPECT_GT(bursts[0].peak, 0.2f);
	EXPECT_NEAR(bursts[1].peak / bursts[0].peak, 0.25f, 0.01f);
	for (const Burst& b : bursts) {
		EXPECT_NEAR(b.frames, 6615, 200);
	}
}

TEST(AudioOutputDeathTest, StreamIsHeardWholeAndLoopsWithoutGaps) {
	const std::string wav = absolutePath("stream.wav");
	ASSERT_TRUE(writeTone("tone-10000.wav", 10000, 0.5));
	const auto play = [] {
		OpenAL_SoundStream once("tone-10000.wav", false, 4410, 4, "music");
		playThrough(once);
		OpenAL_SoundStream looped("tone-10000.wav", false, 4410, 4, "music");
		// More than two rounds of the file heard, by the stream's own progress however late the
		// mixer runs: its refills start the file again four times. They run at most the ring
		// (4 x 4410 frames) ahead of what is heard, so 40000 - 17640 frames at least are heard.
		// Fed in time, it never runs dry. Its ring holds the file, less the chunk playing; a test
		// held back until the mixer has played that out lets it run dry, and records again.
		FeedWatch watch;
		looped.play(true);
		int rounds = 0;
		int last = 0;
		const bool looped4 = watch.pumpUntil(looped, [&] {
			if (looped.source->state != AL_PLAYING) {
				if (watch.inTime(10000 - 4410)) {
					childFails("the looping stream ran dry although it was updated in time");
				}
				childHeldBack("the looping stream ran dry after a late update");
			}
			rounds += looped.currentSample < last ? 1 : 0;
			last = looped.currentSample;
			return rounds >= 4;
		});
		if (!looped4) {
			childFails("the looping stream went round " + std::to_string(rounds) + " times in 30 s");
		}
		looped.stop();
		letMixerWrite(2646);
	};
	int code = heldBackExitCode;
	for (int attempt = 1; attempt <= 10 && code == heldBackExitCode; ++attempt) {
		std::remove(wav.c_str());
		code = heldBackExitCode;
		EXPECT_EXIT(recordInThisProcess(wav, play), recordedExit(code), "");
	}
	ASSERT_NE(code, heldBackExitCode) << "the test updated the looping stream too late to keep it fed in each of 10 "
	                                     "recordings";
	ASSERT_EQ(code, 0);
	const auto bursts = readBursts(wav);
	ASSERT_EQ(bursts.size(), 2u);
	// The short last chunk (1180 samples) is heard too.
	EXPECT_NEAR(bursts[0].frames, 10000, 200);
	// The loop went round twice and more in one unbroken stretch.
	EXPECT_GT(bursts[1].frames, 20000);
	EXPECT_NEAR(bursts[1].peak, bursts[0].peak, 0.01f);
}

TEST(AudioOutputDeathTest, WithoutADeviceEverythingRunsSilentAfterOneWarning) {
	ASSERT_TRUE(writeRamp("quiet.wav", 10000, 1));
	EXPECT_EXIT(
	    {
		    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
		    std::ostringstream problems;
		    auto check = [&](bool ok, const char* what) {
			    if (!ok) {
				    problems << what << "; ";
			    }
		    };
		    LogCapture log;
		    {
			    OpenAL_Buffer buffer("quiet.wav");
			    OpenAL_SoundSimple simple("quiet.wav", true, false, "sfx");
			    OpenAL_SoundStream stream("quiet.wav", false, 4410, 4, "music");
			    check(!NodeOpenAL::inited && NodeOpenAL::device == nullptr && NodeOpenAL::context == nullptr,
			          "no device");
			    check(buffer.bufferId == 0 && simple.source->sourceId == 0 && stream.source->sourceId == 0,
			          "ids are 0");
			    for (ALuint id : stream.bufferIds) {
				    check(id == 0, "ring ids are 0");
			    }
			    check(buffer.sampleCount == 10000, "the file is still read");
			    for (OpenAL_Sound* sound : {static_cast<OpenAL_Sound*>(&simple), static_cast<OpenAL_Sound*>(&stream)}) {
				    sound->play(true);
				    Step step;
				    sound->update(&step);
				    check(sound->source->state == AL_STOPPED, "nothing plays");
				    check(sound->getCurrentSample() == -1, "no position");
				    sound->pause();
				    sound->play(false);
				    sound->stop();
			    }
			    // A later audio object does not try again.
			    delete new OpenAL_Source(nullptr, false);
		    }
		    const auto warnings = log.texts(Log::Level::Warning);
		    check(warnings == std::vector<std::string>{"No audio device could be opened; sound is off"},
		          "exactly one warning");
		    if (!problems.str().empty()) {
			    std::fprintf(stderr, "%s\n", problems.str().c_str());
			    std::exit(1);
		    }
		    std::exit(0);
	    },
	    testing::ExitedWithCode(0), "");
}
