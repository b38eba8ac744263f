#pragma once
// Helpers shared by the audio tests: sound files written on the spot with libsndfile, a loop that
// drives a sound's update in real time, the mixer's own count of the frames it has written, and
// reading back what OpenAL's wave writer recorded.
//
// OpenAL Soft mixes on a thread of its own against the wall clock: on a busy machine it is held
// back and then catches up in one burst with whatever is playing by then, and the test's thread is
// held back as well. So the tests measure every wait by the frames the mixer has written, never by
// a sleep, and a check that holds only if the test kept up with the mixer (a stream fed before its
// queue runs out, a position read before the sound has moved on) is tried again when the mixer's
// count shows that the test fell behind.

#include "audio/NodeOpenAL.h"
#include "audio/OpenAL_Sound.h"
#include "core/Step.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace soundfixtures {

// The value written at frame i of channel ch by writeRamp: distinct for every sample of a short file.
inline short rampValue(long i, int ch) { return static_cast<short>((i * 7 + ch * 1000) % 30000 - 15000); }

// Writes a 16-bit file whose samples are rampValue; majorFormat is SF_FORMAT_WAV, SF_FORMAT_FLAC or
// SF_FORMAT_OGG.
inline bool writeRamp(const std::string& path, long frames, int channels, int rate = 44100,
                      int majorFormat = SF_FORMAT_WAV) {
	SF_INFO info{};
	info.samplerate = rate;
	info.channels = channels;
	info.format = majorFormat | (majorFormat == SF_FORMAT_OGG ? SF_FORMAT_VORBIS : SF_FORMAT_PCM_16);
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if (file == nullptr) {
		return false;
	}
	std::vector<short> data(static_cast<size_t>(frames * channels));
	for (long i = 0; i < frames; ++i) {
		for (int ch = 0; ch < channels; ++ch) {
			data[static_cast<size_t>(i * channels + ch)] = rampValue(i, ch);
		}
	}
	sf_writef_short(file, data.data(), frames);
	sf_close(file);
	return true;
}

// Writes a mono file holding a 441 Hz sine of the given peak amplitude (1 = full scale): a 16-bit
// WAV, or Ogg Vorbis with SF_FORMAT_OGG.
inline bool writeTone(const std::string& path, long frames, double amplitude, int majorFormat = SF_FORMAT_WAV) {
	SF_INFO info{};
	info.samplerate = 44100;
	info.channels = 1;
	info.format = majorFormat | (majorFormat == SF_FORMAT_OGG ? SF_FORMAT_VORBIS : SF_FORMAT_PCM_16);
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if (file == nullptr) {
		return false;
	}
	std::vector<short> data(static_cast<size_t>(frames));
	for (long i = 0; i < frames; ++i) {
		data[static_cast<size_t>(i)] =
		    static_cast<short>(std::lround(32767.0 * amplitude * std::sin(i * 2.0 * M_PI / 100.0)));
	}
	sf_writef_short(file, data.data(), frames);
	sf_close(file);
	return true;
}

// Writes the header of a 16-bit PCM WAV of the given length and extends the file to that length
// without writing the samples (a sparse file of silence).
inline bool writeSparseWav(const std::string& path, uint32_t frames, int channels) {
	const uint32_t blockAlign = 2u * static_cast<uint32_t>(channels);
	const uint32_t dataBytes = frames * blockAlign;
	std::vector<unsigned char> header;
	auto text = [&](const char* four) { header.insert(header.end(), four, four + 4); };
	auto number = [&](uint32_t value, int bytes) {
		for (int i = 0; i < bytes; ++i) {
			header.push_back(static_cast<unsigned char>(value >> (8 * i)));
		}
	};
	text("RIFF");
	number(36 + dataBytes, 4);
	text("WAVE");
	text("fmt ");
	number(16, 4);
	number(1, 2); // PCM
	number(static_cast<uint32_t>(channels), 2);
	number(44100, 4);
	number(44100 * blockAlign, 4);
	number(blockAlign, 2);
	number(16, 2);
	text("data");
	number(dataBytes, 4);
	FILE* file = fopen(path.c_str(), "wb");
	if (file == nullptr) {
		return false;
	}
	const bool written = fwrite(header.data(), 1, header.size(), file) == header.size();
	fclose(file);
	return written && truncate(path.c_str(), static_cast<off_t>(header.size()) + dataBytes) == 0;
}

inline ALint sourceInt(ALuint source, ALenum parameter) {
	ALint value = -12345;
	alGetSourcei(source, parameter, &value);
	return value;
}

inline ALfloat sourceFloat(ALuint source, ALenum parameter) {
	ALfloat value = -12345.f;
	alGetSourcef(source, parameter, &value);
	return value;
}

inline ALint bufferInt(ALuint buffer, ALenum parameter) {
	ALint value = -12345;
	alGetBufferi(buffer, parameter, &value);
	return value;
}

// The frames OpenAL's mixer has written since the device was opened, by its own clock: how far
// what is heard, or recorded by the wave writer, has got. -1 without a device.
inline long long mixedFrames() {
	ALCdevice* device = NodeOpenAL::device;
	if (device == nullptr) {
		return -1;
	}
	const auto getInteger64 =
	    reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
	ALCint rate = 0;
	alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
	ALCint64SOFT nanoseconds = -1;
	if (getInteger64 != nullptr) {
		getInteger64(device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
	}
	if (nanoseconds < 0 || rate <= 0) {
		return -1;
	}
	constexpr long long second = 1000000000;
	return nanoseconds / second * rate + (nanoseconds % second * rate + second / 2) / second;
}

// A reading of the mixer's count: how many frames it has written since.
struct MixerMark {
	long long at = mixedFrames();
	long long since() const { return mixedFrames() - at; }
};

// Calls step() every few milliseconds until done() holds or the time runs out; whether done()
// held. The deadline is generous for a mixer that runs late on a busy machine; the wait ends as
// soon as done() holds.
inline bool waitUntil(
    const std::function<bool()>& done, const std::function<void()>& step = [] {}, double seconds = 30.0) {
	const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
	while (std::chrono::steady_clock::now() < end) {
		step();
		if (done()) {
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(4));
	}
	return false;
}

// Updates the sound every few milliseconds until done() holds or the time runs out; whether done()
// held.
inline bool pumpUntil(OpenAL_Sound& sound, const std::function<bool()>& done, double seconds = 30.0) {
	Step step;
	return waitUntil(
	    done, [&] { sound.update(&step); }, seconds);
}

// Waits, without updating anything, until the mixer has written the given frames past the mark;
// whether it did before the generous deadline.
inline bool waitForMixer(const MixerMark& mark, long long frames) {
	return waitUntil([&] { return mark.since() >= frames; });
}

// Updates the sound until the mixer has written the given frames more.
inline bool pumpWhileMixing(OpenAL_Sound& sound, long long frames) {
	const MixerMark mark;
	return pumpUntil(sound, [&] { return mark.since() >= frames; });
}

// Runs attempt() until it reports that the test kept up with the mixer, at most `attempts` times;
// how many it took, or 0 when none did. An attempt that fell behind has checked nothing yet.
inline int untilInTime(const std::function<bool()>& attempt, int attempts = 20) {
	for (int i = 1; i <= attempts; ++i) {
		if (attempt()) {
			return i;
		}
	}
	return 0;
}

// Tells a stream that did something late because the test updated it late, which a crowded machine
// does, from one that did so although it was updated in time. Each check names the frames a stream
// fed right has queued ahead of what is playing after an update (a ring less the chunk playing, say):
// the mixer cannot play those out before it has written as many frames. A source that runs dry
// during an update, between the reading of its state and the refill, is started again only by the
// next update: so the count starts at the beginning of the update two before the latest.
class FeedWatch {
public:
	FeedWatch() { start(); }

	// Call just before the stream is played: playing queues the ring as an update does.
	void start() {
		const long long now = mixedFrames();
		for (long long& mark : marks) {
			mark = now;
		}
	}

	// Whether the mixer has written fewer than `ahead` frames since the update two before the latest
	// began: then a stream fed right has not played out what it had queued ahead.
	bool inTime(long long ahead) const { return mixedFrames() - marks[0] < ahead; }

	// Updates the stream every few milliseconds until done() holds or the time runs out, as
	// pumpUntil does, noting when each update begins.
	bool pumpUntil(OpenAL_Sound& sound, const std::function<bool()>& done, double seconds = 30.0) {
		Step step;
		return waitUntil(
		    done,
		    [&] {
			    marks[0] = marks[1];
			    marks[1] = marks[2];
			    marks[2] = mixedFrames();
			    sound.update(&step);
		    },
		    seconds);
	}

private:
	// The mixer's count when each of the last three updates began, the oldest first.
	long long marks[3] = {0, 0, 0};
};

// Child side of a recording: says what went wrong and ends the process with 1; the parent shows the
// message with the exit code it did not expect.
[[noreturn]] inline void childFails(const std::string& what) {
	std::fprintf(stderr, "%s\n", what.c_str());
	std::exit(1);
}

// Child side: lets the mixer write the given frames more, playing nothing new meanwhile.
inline void letMixerWrite(long long frames) {
	const MixerMark mark;
	if (!waitForMixer(mark, frames)) {
		childFails("the mixer wrote " + std::to_string(mark.since()) + " of " + std::to_string(frames) +
		           " frames in 30 s");
	}
}

// The exit code of a recording child that fell behind the mixer, so that its recording cannot show
// what it is to show: the parent records again.
constexpr int heldBackExitCode = 3;

// Child side: ends a recording that cannot be judged, saying why.
[[noreturn]] inline void childHeldBack(const std::string& what) {
	std::fprintf(stderr, "%s\n", what.c_str());
	std::exit(heldBackExitCode);
}

// A death-test predicate that keeps the child's exit code and accepts 0 and heldBackExitCode. The
// parent records in a loop while the code is heldBackExitCode; the code starts at that value
// before each recording, so that the child, which runs the test again and passes over the
// recordings before its own, reaches its own.
inline std::function<bool(int)> recordedExit(int& code) {
	return [&code](int status) {
		code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		return code == 0 || code == heldBackExitCode;
	};
}

inline std::string absolutePath(const std::string& name) {
	char buffer[4096];
	return std::string(getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".") + "/" + name;
}

// A stretch of output that is not silent: where it starts, its length in frames and its peak.
struct Burst {
	long start = 0;
	long frames = 0;
	float peak = 0.f;
};

// Splits a recorded WAV into bursts of sound separated by at least minGap silent frames.
inline std::vector<Burst> readBursts(const std::string& path, long minGap = 64, float threshold = 0.01f) {
	std::vector<Burst> bursts;
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	if (file == nullptr) {
		return bursts;
	}
	std::vector<float> frame(static_cast<size_t>(info.channels));
	long silentRun = minGap;
	for (long i = 0; sf_readf_float(file, frame.data(), 1) == 1; ++i) {
		float level = 0.f;
		for (float v : frame) {
			level = std::max(level, std::fabs(v));
		}
		if (level <= threshold) {
			++silentRun;
			continue;
		}
		if (silentRun >= minGap || bursts.empty()) {
			bursts.push_back(Burst{i, 0, 0.f});
		}
		silentRun = 0;
		bursts.back().frames = i - bursts.back().start + 1;
		bursts.back().peak = std::max(bursts.back().peak, level);
	}
	sf_close(file);
	return bursts;
}

// Points OpenAL at its wave writer for this process; call before the first audio object.
inline void recordOutputTo(const std::string& wavPath, const std::string& configPath) {
	FILE* config = fopen(configPath.c_str(), "w");
	fprintf(config, "[general]\ndrivers=wave\n[wave]\nfile=%s\n", wavPath.c_str());
	fclose(config);
	unsetenv("ALSOFT_DRIVERS");
	setenv("ALSOFT_CONF", configPath.c_str(), 1);
}

// Closes the device so that the wave writer completes its file.
inline void closeAudioDevice() { NodeOpenAL::closeOpenAL(); }

} // namespace soundfixtures
