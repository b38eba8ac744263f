// Streamed sounds: the ring of chunk buffers, looping, pause and resume, against OpenAL Soft's
// null device, which plays in real time. What a stream does between its updates depends on how far
// the mixer has got meanwhile: the checks that need the test to keep up with it (a refill before
// the next chunk is played, a pause before the ring has run out) go round again when the mixer's
// count shows that the test was held back.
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
	// The first played chunk finds the file used up: streaming ends there, while the rest of the
	// file, which play queued whole, still plays. The update before had found the first chunk
	// playing, so the two others were ahead of it; a test held back until the mixer has played them
	// finds the stream stopped, and plays it again.
	FeedWatch watch;
	bool ended = false;
	const int attempts = untilInTime([&] {
		watch.start();
		stream.play(false);
		ended = watch.pumpUntil(stream, [&] { return !stream.streaming; });
		return !ended || watch.inTime(10000 - 4410);
	});
	ASSERT_NE(attempts, 0) << "in 20 tries the test updated the stream too late to find it playing";
	ASSERT_TRUE(ended) << "still streaming after 30 s";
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
	FeedWatch watch;
	// Chunks 0, 1 and 2 are queued; the first refill wraps round to chunk 0. The update before it
	// found chunk 0 playing, so chunk 1 was ahead; a test held back until the mixer has played that
	// too refills both, and starts the stream again.
	bool refilled = false;
	const int attempts = untilInTime([&] {
		watch.start();
		stream.play(true);
		refilled = watch.pumpUntil(stream, [&] { return stream.nextChunk != 3; });
		return !refilled || watch.inTime(4410);
	});
	ASSERT_NE(attempts, 0) << "in 20 tries the test updated the stream too late for a refill of one chunk";
	ASSERT_TRUE(refilled) << "no refill after 30 s";
	EXPECT_TRUE(stream.source->looping);
	EXPECT_EQ(stream.nextChunk, 1u);
	EXPECT_TRUE(stream.streaming);
	EXPECT_EQ(stream.currentSample, 0);
	EXPECT_EQ(queued(stream), 3);
	EXPECT_EQ(bufferInt(stream.bufferIds[0], AL_SIZE), 4410 * 2);

	// It goes on round the file without running dry: every update that came in time finds it
	// playing. Its ring holds the three chunks of the file, 10000 frames, less the one playing; an
	// update that came later than that may find it stopped, and the rounds are counted anew.
	int wraps = 0;
	int lateStops = 0;
	unsigned last = stream.nextChunk;
	bool alwaysPlaying = true;
	const bool wrapped = watch.pumpUntil(stream, [&] {
		wraps += stream.nextChunk < last;
		last = stream.nextChunk;
		if (stream.source->state != AL_PLAYING) {
			if (watch.inTime(10000 - 4410)) {
				alwaysPlaying = false;
			} else {
				++lateStops;
				wraps = 0;
			}
		}
		return wraps >= 2;
	});
	EXPECT_TRUE(wrapped) << "after 30 s: " << wraps << " rounds since the last of " << lateStops
	                     << " stops after a late update";
	EXPECT_TRUE(alwaysPlaying);
	EXPECT_TRUE(stream.streaming);
}

TEST_F(OpenALSoundStreamTest, PauseResumesWhereItWasWhileStopRestarts) {
	OpenAL_SoundStream stream("44100.wav", false, 4410, 4, "music");
	Step step;
	// Pausing a stream that is not playing does nothing.
	stream.pause();
	EXPECT_EQ(stream.source->state, AL_STOPPED);

	// Paused after two chunks, it stays where it was; resumed, it goes on from there. That needs
	// the test to keep up with the mixer: the pause has to leave a chunk still to play of the ring
	// of four (less the one playing), and the position after resuming is read before the mixer has
	// played a chunk. A test held back longer starts over.
	FeedWatch watch;
	struct {
		bool reached = false;
		bool streaming = true;
		bool looping = true;
		int pausedAt = -1;
		unsigned chunk = 0;
		bool waited = false;
		ALint stateAfterWait = AL_NONE;
		int sampleAfterWait = -1;
		bool resumedStreaming = false;
		unsigned resumedChunk = 0;
		int resumedAt = -1;
		long long mixedSinceResume = 0;
	} seen;
	const int attempts = untilInTime([&] {
		stream.stop();
		watch.start();
		stream.play(true);
		seen.reached = watch.pumpUntil(stream, [&] { return stream.currentSample >= 2 * 4410; });
		if (!seen.reached) {
			return true;
		}
		stream.pause();
		if (!watch.inTime(3 * 4410 - 4410)) {
			return false;
		}
		seen.streaming = stream.streaming;
		seen.looping = stream.source->looping;
		seen.pausedAt = stream.getCurrentSample();
		seen.chunk = stream.nextChunk;
		// While the mixer writes 0.15 s.
		seen.waited = pumpWhileMixing(stream, 6615);
		seen.stateAfterWait = stream.source->state;
		seen.sampleAfterWait = stream.getCurrentSample();

		const MixerMark resumed;
		stream.play(false);
		seen.resumedStreaming = stream.streaming;
		seen.resumedChunk = stream.nextChunk;
		seen.resumedAt = stream.getCurrentSample();
		seen.mixedSinceResume = resumed.since();
		return seen.mixedSinceResume < 4410;
	});
	ASSERT_NE(attempts, 0) << "in 20 tries the test fell behind the mixer between play and pause or on resuming";
	ASSERT_TRUE(seen.reached) << "not two chunks on after 30 s";
	EXPECT_FALSE(seen.streaming);
	EXPECT_FALSE(seen.looping);
	EXPECT_GE(seen.pausedAt, 2 * 4410);
	ASSERT_TRUE(seen.waited) << "the mixer did not write 0.15 s in 30 s";
	EXPECT_EQ(seen.stateAfterWait, AL_PAUSED);
	EXPECT_EQ(seen.sampleAfterWait, seen.pausedAt);

	EXPECT_TRUE(seen.resumedStreaming);
	EXPECT_EQ(seen.resumedChunk, seen.chunk);
	EXPECT_GE(seen.resumedAt, seen.pausedAt);
	EXPECT_LT(seen.resumedAt, seen.pausedAt + 4410);
	EXPECT_LE(seen.resumedAt, seen.pausedAt + seen.mixedSinceResume) << "moved on further than the mixer played";

	stream.stop();
	EXPECT_EQ(stream.getCurrentSample(), -1);
	EXPECT_EQ(stream.nextChunk, 0u);
	EXPECT_EQ(queued(stream), 0);
	// Played again from the start; the first update comes before a chunk has played, or the
	// stream is stopped and played again.
	int restartedAt = -1;
	const int restarts = untilInTime([&] {
		const MixerMark played;
		stream.stop();
		stream.play(false);
		stream.update(&step);
		restartedAt = stream.getCurrentSample();
		return played.since() < 4410;
	});
	ASSERT_NE(restarts, 0) << "in 20 tries the mixer played a chunk before the first update";
	EXPECT_EQ(stream.nextChunk, 4u);
	EXPECT_LT(restartedAt, 4410);

	// Playing a playing stream starts it over as well.
	ASSERT_TRUE(pumpUntil(stream, [&] { return stream.currentSample >= 4410; }));
	stream.play(false);
	EXPECT_EQ(stream.currentSample, 0);
	EXPECT_EQ(stream.nextChunk, 4u);
}

TEST_F(OpenALSoundStreamTest, PausingWithAPlayedChunkKeepsTheRingWhole) {
	OpenAL_SoundStream stream("44100.wav", false, 4410, 4, "music");
	Step step;
	// The ring holds four chunks. The pause has to come before the mixer has played three of them,
	// or the stream has run dry and the pause finds nothing to pause; after resuming, the update has
	// to come before it has played the whole chunks left behind the one playing. A test held back
	// longer starts over.
	FeedWatch watch;
	struct {
		bool finished = false;
		ALint processedWhenPaused = 0;
		int pausedAt = -1;
		bool waited = false;
		ALint queuedWhilePaused = -1;
		int sampleWhilePaused = -1;
		ALint resumedQueued = -1;
		unsigned resumedChunk = 0;
		int resumedAt = -1;
	} seen;
	const int attempts = untilInTime([&] {
		stream.stop();
		watch.start();
		stream.play(false);
		// Let a chunk finish without an update to take it off, then pause.
		seen.finished = waitUntil([&] { return processed(stream) >= 1; });
		if (!seen.finished) {
			return true;
		}
		watch.pumpUntil(stream, [] { return true; }); // refills it; the next one finishes 0.1 s later
		seen.finished = waitUntil([&] { return processed(stream) >= 1; });
		stream.pause();
		if (!seen.finished) {
			return true;
		}
		if (!watch.inTime(3 * 4410)) {
			return false;
		}
		seen.processedWhenPaused = processed(stream);
		seen.pausedAt = stream.getCurrentSample();
		// While the mixer writes 0.05 s.
		seen.waited = pumpWhileMixing(stream, 2205);
		seen.queuedWhilePaused = queued(stream);
		seen.sampleWhilePaused = stream.getCurrentSample();

		const MixerMark resumed;
		stream.play(false);
		stream.update(&step);
		seen.resumedQueued = queued(stream);
		seen.resumedChunk = stream.nextChunk;
		seen.resumedAt = stream.getCurrentSample();
		return resumed.since() < (3 - seen.processedWhenPaused) * 4410;
	});
	ASSERT_NE(attempts, 0) << "in 20 tries the test fell behind the mixer before the pause or after resuming";
	ASSERT_TRUE(seen.finished) << "no chunk played in 30 s";
	ASSERT_GE(seen.processedWhenPaused, 1);
	ASSERT_TRUE(seen.waited) << "the mixer did not write 0.05 s in 30 s";
	EXPECT_EQ(seen.queuedWhilePaused, 4);
	EXPECT_EQ(seen.sampleWhilePaused, seen.pausedAt);

	// Resuming refills the played chunk in order: all four buffers stay in the ring.
	EXPECT_EQ(seen.resumedQueued, 4);
	EXPECT_GE(seen.resumedChunk, 6u);
	EXPECT_GE(seen.resumedAt, seen.pausedAt);
}

TEST_F(OpenALSoundStreamTest, StereoPositionCountsInterleavedSamples) {
	OpenAL_SoundStream stream("stereo-44100.wav", false, 4410, 4, "music");
	// Four chunks of 2205 frames: a pause after the mixer has played three of them since the update
	// before the last may find the stream run dry, and the test starts over.
	FeedWatch watch;
	bool reached = false;
	const int attempts = untilInTime([&] {
		stream.stop();
		watch.start();
		stream.play(false);
		reached = watch.pumpUntil(stream, [&] { return stream.currentSample >= 4410; });
		stream.pause();
		return !reached || watch.inTime(3 * 2205);
	});
	ASSERT_NE(attempts, 0) << "in 20 tries the test fell behind the mixer between play and pause";
	ASSERT_TRUE(reached) << "not a chunk on after 30 s";
	EXPECT_EQ(stream.source->state, AL_PAUSED);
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
		pumpWhileMixing(stream, 882);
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
