// Streamed sounds: the ring of chunk buffers, looping, pause and resume, against OpenAL Soft's
// null device, which plays in real time.
#include "SoundFixtures.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace soundfixtures;

namespace {

class OpenALSoundStreamTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		writeRamp("10000.wav", 10000, 1);
		writeRamp("8820.wav", 8820, 1);
		writeRamp("stereo-5000.wav", 5000, 2);
		writeRamp("44100.wav", 44100, 1);
		writeRamp("stereo-44100.wav", 44100, 2);
	}

	static ALint queued(OpenAL_SoundStream& s) { return sourceInt(s.source->sourceId, AL_BUFFERS_QUEUED); }
	static ALint processed(OpenAL_SoundStream& s) { return sourceInt(s.source->sourceId, AL_BUFFERS_PROCESSED); }
};

} // namespace

TEST_F(OpenALSoundStreamTest, PlayQueuesWholeChunksThenTheRestEvenWhenEmpty) {
	struct Case {
		const char* file;
		unsigned numChunks;
		std::vector<int> chunkSamples; // what play queues, in order
		ALenum format;
	};
	const Case cases[] = {
	    {"10000.wav", 2, {4410, 4410, 1180}, AL_FORMAT_MONO16},
	    {"8820.wav", 2, {4410, 4410, 0}, AL_FORMAT_MONO16},
	    {"stereo-5000.wav", 2, {4410, 4410, 1180}, AL_FORMAT_STEREO16},
	    {"44100.wav", 10, {4410, 4410, 4410, 4410}, AL_FORMAT_MONO16},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		OpenAL_SoundStream stream(c.file, false, 4410, 4, "music");
		EXPECT_EQ(stream.numChunks, c.numChunks);
		EXPECT_EQ(stream.getCurrentSample(), -1);
		// The whole file is held by the source without being bound to it.
		EXPECT_EQ(stream.source->buffer->referenceCount, 1);
		EXPECT_EQ(sourceInt(stream.source->sourceId, AL_BUFFER), 0);

		stream.play(false);
		EXPECT_TRUE(stream.streaming);
		EXPECT_EQ(stream.source->state, AL_PLAYING);
		EXPECT_EQ(sourceInt(stream.source->sourceId, AL_LOOPING), AL_FALSE);
		EXPECT_EQ(stream.nextChunk, c.chunkSamples.size());
		ASSERT_EQ(queued(stream), static_cast<ALint>(c.chunkSamples.size()));
		for (size_t i = 0; i < c.chunkSamples.size(); ++i) {
			EXPECT_EQ(bufferInt(stream.bufferIds[i], AL_SIZE), c.chunkSamples[i] * 2) << "chunk " << i;
		}
		for (size_t i = c.chunkSamples.size(); i < stream.bufferIds.size(); ++i) {
			EXPECT_EQ(bufferInt(stream.bufferIds[i], AL_SIZE), 0) << "buffer " << i << " was filled";
		}
	}
}

TEST_F(OpenALSoundStreamTest, NonLoopingStreamStopsFeedingAndPlaysOutAtTheEnd) {
	OpenAL_SoundStream stream("10000.wav", false, 4410, 4, "music");
	stream.play(false);
	// The first played chunk finds the file used up: streaming ends there.
	ASSERT_TRUE(pumpUntil(stream, [&] { return !stream.streaming; }));
	EXPECT_EQ(stream.nextChunk, 0u);
	EXPECT_EQ(stream.currentSample, 0);
	EXPECT_EQ(stream.source->state, AL_PLAYING);

	// What is still queued plays out and is taken off the queue, but nothing more is decoded.
	ASSERT_TRUE(pumpUntil(stream, [&] { return stream.source->state == AL_STOPPED && queued(stream) == 0; }));
	EXPECT_FALSE(stream.streaming);
	EXPECT_EQ(stream.nextChunk, 0u);
	EXPECT_EQ(stream.currentSample, 0);
	EXPECT_EQ(stream.getCurrentSample(), -1);

	// So the next play starts from the beginning.
	stream.play(false);
	EXPECT_EQ(stream.nextChunk, 3u);
	EXPECT_EQ(queued(stream), 3);
	EXPECT_EQ(processed(stream), 0);
}

TEST_F(OpenALSoundStreamTest, LoopingStreamQueuesChunkZeroBehindTheLast) {
	OpenAL_SoundStream stream("10000.wav", false, 4410, 4, "music");
	stream.play(true);
	EXPECT_TRUE(stream.source->looping);
	// Chunks 0, 1 and 2 are queued; the first refill wraps round to chunk 0.
	ASSERT_TRUE(pumpUntil(stream, [&] { return stream.nextChunk == 1; }));
	EXPECT_TRUE(stream.streaming);
	EXPECT_EQ(stream.currentSample, 0);
	EXPECT_EQ(queued(stream), 3);
	EXPECT_EQ(bufferInt(stream.bufferIds[0], AL_SIZE), 4410 * 2);

	// It goes on round the file without running dry.
	int wraps = 0;
	unsigned last = stream.nextChunk;
	bool alwaysPlaying = true;
	pumpUntil(stream, [&] {
		wraps += stream.nextChunk < last;
		last = stream.nextChunk;
		alwaysPlaying = alwaysPlaying && stream.source->state == AL_PLAYING;
		return wraps >= 2;
	});
	EXPECT_GE(wraps, 2);
	EXPECT_TRUE(alwaysPlaying);
	EXPECT_TRUE(stream.streaming);
}

TEST_F(OpenALSoundStreamTest, PauseResumesWhereItWasWhileStopRestarts) {
	OpenAL_SoundStream stream("44100.wav", false, 4410, 4, "music");
	Step step;
	// Pausing a stream that is not playing does nothing.
	stream.pause();
	EXPECT_EQ(stream.source->state, AL_STOPPED);

	stream.play(true);
	ASSERT_TRUE(pumpUntil(stream, [&] { return stream.currentSample >= 2 * 4410; }));
	stream.pause();
	EXPECT_FALSE(stream.streaming);
	EXPECT_FALSE(stream.source->looping);
	const int pausedAt = stream.getCurrentSample();
	const unsigned chunk = stream.nextChunk;
	EXPECT_GE(pausedAt, 2 * 4410);
	pumpFor(stream, 0.15);
	EXPECT_EQ(stream.source->state, AL_PAUSED);
	EXPECT_EQ(stream.getCurrentSample(), pausedAt);

	stream.play(false);
	EXPECT_TRUE(stream.streaming);
	EXPECT_EQ(stream.nextChunk, chunk);
	EXPECT_GE(stream.getCurrentSample(), pausedAt);
	EXPECT_LT(stream.getCurrentSample(), pausedAt + 4410);

	stream.stop();
	EXPECT_EQ(stream.getCurrentSample(), -1);
	EXPECT_EQ(stream.nextChunk, 0u);
	EXPECT_EQ(queued(stream), 0);
	stream.play(false);
	stream.update(&step);
	EXPECT_EQ(stream.nextChunk, 4u);
	EXPECT_LT(stream.getCurrentSample(), 4410);

	// Playing a playing stream starts it over as well.
	ASSERT_TRUE(pumpUntil(stream, [&] { return stream.currentSample >= 4410; }));
	stream.play(false);
	EXPECT_EQ(stream.currentSample, 0);
	EXPECT_EQ(stream.nextChunk, 4u);
}

TEST_F(OpenALSoundStreamTest, PausingWithAPlayedChunkKeepsTheRingWhole) {
	OpenAL_SoundStream stream("44100.wav", false, 4410, 4, "music");
	Step step;
	stream.play(false);
	// Let a chunk finish without an update to take it off, then pause.
	const auto start = std::chrono::steady_clock::now();
	while (processed(stream) == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	ASSERT_GE(processed(stream), 1);
	stream.update(&step); // refills it; the next one finishes 0.1 s later
	while (processed(stream) == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	stream.pause();
	ASSERT_GE(processed(stream), 1);
	const int pausedAt = stream.getCurrentSample();
	pumpFor(stream, 0.05);
	EXPECT_EQ(queued(stream), 4);
	EXPECT_EQ(stream.getCurrentSample(), pausedAt);

	// Resuming refills the played chunk in order: all four buffers stay in the ring.
	stream.play(false);
	stream.update(&step);
	EXPECT_EQ(queued(stream), 4);
	EXPECT_GE(stream.nextChunk, 6u);
	EXPECT_GE(stream.getCurrentSample(), pausedAt);
}

TEST_F(OpenALSoundStreamTest, StereoPositionCountsInterleavedSamples) {
	OpenAL_SoundStream stream("stereo-44100.wav", false, 4410, 4, "music");
	stream.play(false);
	ASSERT_TRUE(pumpUntil(stream, [&] { return stream.currentSample >= 4410; }));
	stream.pause();
	ALint frames = -1;
	alGetSourcei(stream.source->sourceId, AL_SAMPLE_OFFSET, &frames);
	EXPECT_EQ(stream.getCurrentSample(), stream.currentSample + 2 * frames);
	EXPECT_LT(stream.getCurrentSample(), 88200);
}

TEST_F(OpenALSoundStreamTest, ChunkSizesThatCannotWorkAreRefused) {
	struct Case {
		const char* file;
		int samplesPerBuffer;
		int numBuffers;
		const char* warning;
	};
	const Case cases[] = {
	    {"10000.wav", 0, 4,
	     "Sound stream \"10000.wav\" will not play: 0 samples per chunk is not a positive multiple of its 1 channel"},
	    {"10000.wav", -4410, 4,
	     "Sound stream \"10000.wav\" will not play: -4410 samples per chunk is not a positive multiple of its 1 "
	     "channel"},
	    {"stereo-5000.wav", 4411, 4,
	     "Sound stream \"stereo-5000.wav\" will not play: 4411 samples per chunk is not a positive multiple of its 2 "
	     "channels"},
	    {"10000.wav", 4410, 0, "Sound stream \"10000.wav\" will not play: it needs at least one buffer, not 0"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.warning);
		LogCapture log;
		OpenAL_SoundStream stream(c.file, false, c.samplesPerBuffer, c.numBuffers, "music");
		EXPECT_EQ(log.texts(Log::Level::Warning), std::vector<std::string>{c.warning});
		EXPECT_EQ(stream.numChunks, 0u);
		stream.play(true);
		stream.update(nullptr);
		EXPECT_FALSE(stream.streaming);
		EXPECT_NE(stream.source->state, AL_PLAYING);
		EXPECT_EQ(queued(stream), 0);
		EXPECT_EQ(stream.getCurrentSample(), -1);
	}
}

// A stream over no sound used to hand OpenAL empty chunks at a rate of 0 on every play, loop and
// resume, which it refused each time (AL_INVALID_VALUE). It says once that it will not play.
TEST_F(OpenALSoundStreamTest, StreamWithoutSoundSaysSoOnceAndNeverPlays) {
	writeRamp("no-frames.wav", 0, 1);
	const struct {
		const char* file;
		std::vector<std::string> warnings;
	} cases[] = {
	    {"missing.ogg",
	     {"Sound file \"missing.ogg\" could not be opened: System error : No such file or directory.",
	      "Sound stream \"missing.ogg\" will not play: it holds no sound"}},
	    {"no-frames.wav", {"Sound stream \"no-frames.wav\" will not play: it holds no sound"}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.file);
		LogCapture log;
		OpenAL_SoundStream stream(c.file, false, 4410, 4, "music");
		alGetError();
		EXPECT_EQ(stream.numChunks, 0u);
		stream.play(true);
		pumpFor(stream, 0.02);
		stream.pause();
		stream.play(false);
		stream.update(nullptr);
		EXPECT_EQ(alGetError(), AL_NO_ERROR);
		EXPECT_FALSE(stream.streaming);
		EXPECT_NE(stream.source->state, AL_PLAYING);
		EXPECT_EQ(queued(stream), 0);
		EXPECT_EQ(stream.getCurrentSample(), -1);
		stream.stop();
		EXPECT_EQ(log.texts(Log::Level::Warning), c.warnings);
	}
}
