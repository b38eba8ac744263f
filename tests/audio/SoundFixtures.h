#pragma once
// Helpers shared by the audio tests: sound files written on the spot with libsndfile, a loop that
// drives a sound's update in real time, and reading back what OpenAL's wave writer recorded.

#include "audio/OpenAL_Sound.h"
#include "core/Step.h"

#include <AL/al.h>
#include <sndfile.h>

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

// Updates the sound every few milliseconds until done() holds or the time runs out; whether done() held.
// The deadline is generous for a mixer that runs late on a busy machine; the wait ends as soon as
// done() holds.
inline bool pumpUntil(OpenAL_Sound& sound, const std::function<bool()>& done, double seconds = 30.0) {
	Step step;
	const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
	while (std::chrono::steady_clock::now() < end) {
		sound.update(&step);
		if (done()) {
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(4));
	}
	return false;
}

// Updates the sound for the given time.
inline void pumpFor(OpenAL_Sound& sound, double seconds) {
	pumpUntil(
	    sound, [] { return false; }, seconds);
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
