// The device, buffers and sources, against OpenAL Soft's null device.
#include "SoundFixtures.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Source.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace soundfixtures;

TEST(OpenALDevice, FirstAudioObjectOpensTheOnlyDeviceWithTheListenerFacingMinusZ) {
	OpenAL_Buffer first(nullptr);
	ASSERT_TRUE(NodeOpenAL::inited);
	ALCdevice* device = NodeOpenAL::device;
	ALCcontext* context = NodeOpenAL::context;
	ASSERT_NE(device, nullptr);
	EXPECT_EQ(alcGetCurrentContext(), context);
	EXPECT_EQ(alcGetContextsDevice(context), device);

	OpenAL_Source second(nullptr, true);
	EXPECT_EQ(NodeOpenAL::device, device);
	EXPECT_EQ(NodeOpenAL::context, context);

	ALCint frequency = 0;
	alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
	EXPECT_EQ(frequency, 44100);
	ALfloat orientation[6] = {};
	alGetListenerfv(AL_ORIENTATION, orientation);
	const ALfloat expected[6] = {0.f, 0.f, -1.f, 0.f, 1.f, 0.f};
	for (int i = 0; i < 6; ++i) {
		EXPECT_FLOAT_EQ(orientation[i], expected[i]) << i;
	}
	ALfloat position[3] = {9.f, 9.f, 9.f};
	alGetListenerfv(AL_POSITION, position);
	EXPECT_EQ(position[0] * position[0] + position[1] * position[1] + position[2] * position[2], 0.f);
}

TEST(OpenALBuffer, DecodesWholeFilesIntoSixteenBitSamples) {
	struct Case {
		const char* file;
		long frames;
		int channels;
		int majorFormat;
		int expectedCount;
		ALenum expectedFormat;
	};
	const Case cases[] = {
	    {"mono.wav", 44100, 1, SF_FORMAT_WAV, 44100, AL_FORMAT_MONO16},
	    {"stereo.wav", 44100, 2, SF_FORMAT_WAV, 88200, AL_FORMAT_STEREO16},
	    // OpenAL has no format for them: every interleaved sample goes out as mono.
	    {"quad.wav", 1000, 4, SF_FORMAT_WAV, 4000, AL_FORMAT_MONO16},
	    {"mono.ogg", 4410, 1, SF_FORMAT_OGG, 4410, AL_FORMAT_MONO16},
	    {"stereo.ogg", 4410, 2, SF_FORMAT_OGG, 8820, AL_FORMAT_STEREO16},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		ASSERT_TRUE(writeRamp(c.file, c.frames, c.channels, 22050, c.majorFormat));
		LogCapture log;
		OpenAL_Buffer buffer(c.file);
		EXPECT_TRUE(log.entries.empty());
		EXPECT_NE(buffer.bufferId, 0u);
		EXPECT_EQ(buffer.sampleCount, c.expectedCount);
		EXPECT_EQ(buffer.sampleRate, 22050);
		EXPECT_EQ(buffer.format, c.expectedFormat);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), c.expectedCount * 2);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_FREQUENCY), 22050);
		ASSERT_NE(buffer.samples, nullptr);
		if (c.majorFormat == SF_FORMAT_WAV) {
			// Lossless files come back sample for sample, interleaved.
			int wrong = 0;
			for (long i = 0; i < c.frames; ++i) {
				for (int ch = 0; ch < c.channels; ++ch) {
					wrong += buffer.samples[i * c.channels + ch] != rampValue(i, ch);
				}
			}
			EXPECT_EQ(wrong, 0);
		}
	}
}

TEST(OpenALBuffer, NullPathOrUnreadableFileLeavesAnEmptyMonoBuffer) {
	std::ofstream("not-a-sound.wav") << "plain text, not a sound";
	// A named pipe would keep libsndfile waiting for a writer for ever.
	std::remove("pipe.wav");
	ASSERT_EQ(mkfifo("pipe.wav", 0644), 0);
	// A null path is an empty buffer on purpose; the others are reported with a reason.
	for (const char* path :
	     {static_cast<const char*>(nullptr), "no-such-file.wav", "not-a-sound.wav", ".", "pipe.wav"}) {
		SCOPED_TRACE(path == nullptr ? "null" : path);
		LogCapture log;
		OpenAL_Buffer buffer(path);
		const auto warnings = log.texts(Log::Level::Warning);
		if (path == nullptr) {
			EXPECT_TRUE(log.entries.empty());
		} else {
			const std::string prefix = "Sound file \"" + std::string(path) + "\" could not be opened: ";
			ASSERT_EQ(warnings.size(), 1u);
			EXPECT_EQ(warnings[0].substr(0, prefix.size()), prefix);
			EXPECT_GT(warnings[0].size(), prefix.size()) << "the reason is missing";
		}
		EXPECT_NE(buffer.bufferId, 0u);
		EXPECT_EQ(buffer.sampleCount, 0);
		EXPECT_EQ(buffer.sampleRate, 0);
		EXPECT_EQ(buffer.samples, nullptr);
		EXPECT_EQ(buffer.format, AL_FORMAT_MONO16);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), 0);
	}
}

namespace {

// The first bytes of a file, as a download or a copy cut short leaves it.
void cutShort(const std::string& from, const std::string& to, size_t bytes) {
	std::ifstream in(from, std::ios::binary);
	std::string head(bytes, '\0');
	in.read(&head[0], static_cast<std::streamsize>(bytes));
	head.resize(static_cast<size_t>(in.gcount()));
	std::ofstream(to, std::ios::binary | std::ios::trunc) << head;
}

// The samples libsndfile can decode from the file, read to the end in the test's own way.
std::vector<short> decodable(const std::string& path) {
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	std::vector<short> all;
	if (file == nullptr) {
		return all;
	}
	std::vector<short> block(static_cast<size_t>(1024 * info.channels));
	for (sf_count_t read; (read = sf_readf_short(file, block.data(), 1024)) > 0;) {
		all.insert(all.end(), block.begin(), block.begin() + read * info.channels);
	}
	sf_close(file);
	return all;
}

struct ShortFile {
	const char* name;
	int majorFormat;
	int channels;
	size_t keptBytes;
	const char* warning; // beginning of the one warning expected, or null
};

// Loads the cut file and checks what the buffer holds against what libsndfile can decode of it.
void expectWhatTheFileHolds(const ShortFile& f) {
	const std::string whole = std::string("whole-") + f.name;
	ASSERT_TRUE(writeRamp(whole, 44100, f.channels, 44100, f.majorFormat));
	cutShort(whole, f.name, f.keptBytes);
	const std::vector<short> expected = decodable(f.name);
	LogCapture log;
	OpenAL_Buffer buffer(f.name);
	const std::vector<std::string> warnings = log.texts(Log::Level::Warning);
	if (f.warning == nullptr) {
		EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
	} else {
		ASSERT_EQ(warnings.size(), 1u);
		EXPECT_EQ(warnings[0].rfind(f.warning, 0), 0u) << warnings[0];
	}
	EXPECT_EQ(buffer.sampleCount, static_cast<int>(expected.size()));
	EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), static_cast<int>(expected.size() * 2));
	if (!expected.empty()) {
		ASSERT_NE(buffer.samples, nullptr);
		EXPECT_EQ(std::vector<short>(buffer.samples, buffer.samples + buffer.sampleCount), expected);
	}
}

} // namespace

// A file cut short keeps what it holds and says how much that is: the buffer is never padded out
// to the length its header promises.
TEST(OpenALBuffer, FileCutShortKeepsWhatItHolds) {
	const ShortFile files[] = {
	    {"cut-mono.flac", SF_FORMAT_FLAC, 1, 8000,
	     "Sound file \"cut-mono.flac\" holds fewer samples than its header says: "},
	    {"cut-stereo.flac", SF_FORMAT_FLAC, 2, 8000,
	     "Sound file \"cut-stereo.flac\" holds fewer samples than its header says: "},
	    // libsndfile takes a WAV's length from the file when its header promises more.
	    {"cut.wav", SF_FORMAT_WAV, 2, 10000, nullptr},
	    // An Ogg file cut after its headers has no last page to give its length: libsndfile says
	    // the largest count, and the file is decoded as far as it goes.
	    {"cut-stereo.ogg", SF_FORMAT_OGG, 2, 12000,
	     "Sound file \"cut-stereo.ogg\" does not state its length (a file cut short does not): "},
	};
	for (const ShortFile& f : files) {
		SCOPED_TRACE(f.name);
		expectWhatTheFileHolds(f);
	}
	// The counts in the message are those of the buffer and of the header, in samples.
	LogCapture log;
	OpenAL_Buffer buffer("cut-stereo.flac");
	EXPECT_GT(buffer.sampleCount, 0);
	EXPECT_LT(buffer.sampleCount, 88200);
	EXPECT_EQ(log.texts(Log::Level::Warning),
	          std::vector<std::string>{"Sound file \"cut-stereo.flac\" holds fewer samples than its header says: " +
	                                   std::to_string(buffer.sampleCount) + " of 88200 are decoded"});
}

// An Ogg file cut inside its headers fails to open, and libvorbis leaks the record it had begun
// (in libsndfile 1.2); the leak is suppressed for exactly that frame, and the check at the end of
// this process must pass.
TEST(OpenALBufferDeathTest, BrokenOggIsReportedAndPassesTheLeakCheck) {
	ASSERT_TRUE(writeRamp("whole.ogg", 4410, 1, 44100, SF_FORMAT_OGG));
	cutShort("whole.ogg", "cut.ogg", 200);
	EXPECT_EXIT(
	    {
		    LogCapture log;
		    {
			    OpenAL_Buffer buffer("cut.ogg");
			    EXPECT_EQ(buffer.sampleCount, 0);
			    EXPECT_EQ(buffer.samples, nullptr);
		    }
		    EXPECT_EQ(log.texts(Log::Level::Warning),
		              std::vector<std::string>{"Sound file \"cut.ogg\" could not be opened: Supported file format but "
		                                       "file is malformed."});
		    std::exit(testing::Test::HasFailure() ? 1 : 0);
	    },
	    testing::ExitedWithCode(0), "");
}

// Over 2 GB of samples: as many bytes as an int holds, so the size handed to OpenAL would wrap.
// The files are sparse: only their headers take room on disk.
TEST(OpenALBuffer, FileTooLongForOpenALIsRefusedBeforeReading) {
	const struct {
		const char* file;
		int channels;
	} cases[] = {{"too-long-mono.wav", 1}, {"too-long-stereo.wav", 2}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.file);
		// 2^30 samples of two bytes; one sample fewer would fit.
		ASSERT_TRUE(writeSparseWav(c.file, 1073741824u / static_cast<uint32_t>(c.channels), c.channels));
		LogCapture log;
		OpenAL_Buffer buffer(c.file);
		EXPECT_EQ(log.texts(Log::Level::Warning),
		          std::vector<std::string>{"Sound file \"" + std::string(c.file) + "\" is too long to load"});
		EXPECT_EQ(buffer.sampleCount, 0);
		EXPECT_EQ(buffer.samples, nullptr);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), 0);
		std::remove(c.file);
	}
}

TEST(OpenALSource, ListenerRelativeUnlessPositional) {
	for (bool positional : {false, true}) {
		SCOPED_TRACE(positional);
		OpenAL_Source source(nullptr, positional);
		ASSERT_NE(source.sourceId, 0u);
		EXPECT_EQ(sourceInt(source.sourceId, AL_SOURCE_RELATIVE), positional ? AL_FALSE : AL_TRUE);
		EXPECT_EQ(sourceInt(source.sourceId, AL_BUFFER), 0);
		EXPECT_TRUE(std::isinf(sourceFloat(source.sourceId, AL_MAX_DISTANCE)));
		EXPECT_EQ(source.state, AL_STOPPED);
		EXPECT_FALSE(source.looping);
	}
}

TEST(OpenALSource, HoldsItsBufferByCountAndReleasesItWhenDeleted) {
	ASSERT_TRUE(writeRamp("short.wav", 100, 1));
	// The only holder: deleting the source deletes the buffer with it.
	auto* buffer = new OpenAL_Buffer("short.wav");
	auto* source = new OpenAL_Source(buffer, false);
	const ALuint bufferId = buffer->bufferId;
	EXPECT_EQ(buffer->referenceCount, 1);
	EXPECT_EQ(sourceInt(source->sourceId, AL_BUFFER), static_cast<ALint>(bufferId));
	const ALuint sourceId = source->sourceId;
	delete source;
	EXPECT_FALSE(alIsSource(sourceId));
	EXPECT_FALSE(alIsBuffer(bufferId));

	// A buffer someone else still counts outlives the source.
	auto* shared = new OpenAL_Buffer("short.wav");
	shared->incrementReferenceCount();
	delete new OpenAL_Source(shared, false);
	EXPECT_EQ(shared->referenceCount, 1);
	EXPECT_TRUE(alIsBuffer(shared->bufferId));
	shared->release();
}

TEST(OpenALSource, UpdateReadsTheStateBackFromOpenAL) {
	ASSERT_TRUE(writeRamp("tiny.wav", 441, 1));
	OpenAL_Source source(new OpenAL_Buffer("tiny.wav"), false);
	Step step;
	// The sound is over as soon as the mixer has played its 441 frames: a test held back that long
	// between play and update plays it again.
	const int attempts = untilInTime([&] {
		const MixerMark played;
		alSourcePlay(source.sourceId);
		source.update(&step);
		return played.since() < 441;
	});
	ASSERT_NE(attempts, 0) << "in 20 tries the mixer played the sound out before the update";
	EXPECT_EQ(source.state, AL_PLAYING);
	alSourceStop(source.sourceId);
	source.update(&step);
	EXPECT_EQ(source.state, AL_STOPPED);
}

namespace {
// Closes the device once every test has run, as the engine's shut-down does.
struct CloseAudioDevice : testing::Environment {
	void TearDown() override {
		if (NodeOpenAL::inited) {
			closeAudioDevice();
		}
	}
};
const testing::Environment* const closeAudioDeviceAtEnd = testing::AddGlobalTestEnvironment(new CloseAudioDevice);
} // namespace
