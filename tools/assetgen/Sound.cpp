/*
 * Synthesises short pieces of music and effects into one float buffer per channel, then saves them
 * as Ogg Vorbis. note renders a voice with attack and release envelopes and mixes it in through
 * add, which either wraps frames around for looping sounds or drops those outside the buffer. echo
 * and normalise rework the buffers in place, and writeOgg writes whatever they hold at that
 * moment, so both must run before it. After encoding, writeOgg rewrites every Ogg page with a
 * fixed serial number so that each run writes identical bytes.
 */
#include "Sound.h"

#include "Rng.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

constexpr double pi = 3.14159265358979323846;

// Equal-tempered MIDI pitch: 69 gives 440 Hz and 81, an octave up, gives 880 Hz.
double hertz(double midi) {
	return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// The Ogg page checksum (polynomial 0x04c11db7, no reflection, initial value 0).
uint32_t oggCrc(const unsigned char* data, size_t size) {
	// The table is filled on the first call and kept for every later one.
	static uint32_t table[256];
	static bool ready = false;
	if (!ready) {
		for (uint32_t i = 0; i < 256; i++) {
			uint32_t r = i << 24;
			for (int k = 0; k < 8; k++) {
				r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
			}
			table[i] = r;
		}
		ready = true;
	}
	uint32_t crc = 0;
	for (size_t i = 0; i < size; i++) {
		crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
	}
	return crc;
}

// libsndfile gives each Ogg stream a random serial number: set a fixed one on every page and
// recompute the page checksums. False when the bytes are not a sequence of Ogg pages.
bool fixSerialNumber(std::vector<unsigned char>& bytes, uint32_t serial) {
	size_t at = 0;
	while (at < bytes.size()) {
		// 27 bytes is the fixed page header, which must begin with "OggS".
		if (bytes.size() - at < 27 || bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' ||
		    bytes[at + 3] != 'S') {
			return false;
		}
		// Byte 26 holds the number of lacing values, and their sum is the body length: lacing
		// values 255 and 10 make a 265-byte body and a 294-byte page.
		const size_t segments = bytes[at + 26];
		if (bytes.size() - at < 27 + segments) {
			return false;
		}
		size_t body = 0;
		for (size_t i = 0; i < segments; i++) {
			body += bytes[at + 27 + i];
		}
		const size_t size = 27 + segments + body;
		if (bytes.size() - at < size) {
			return false;
		}
		// The serial is stored little-endian at bytes 14 to 17. The checksum at 22 to 25 has to be
		// zeroed first, since the CRC is taken over the page with that field zero.
		for (int i = 0; i < 4; i++) {
			bytes[at + 14 + i] = static_cast<unsigned char>(serial >> (8 * i));
			bytes[at + 22 + i] = 0;
		}
		const uint32_t crc = oggCrc(&bytes[at], size);
		for (int i = 0; i < 4; i++) {
			bytes[at + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
		}
		at += size;
	}
	return true;
}

} // namespace

// The length is rounded to whole frames: 2.0 s at 44100 Hz gives 88200 per channel.
Sound::Sound(double seconds, int channels, bool circular, int sampleRate)
    : sampleRate(sampleRate), channels(channels), circular(circular),
      samples(static_cast<size_t>(channels),
              std::vector<float>(static_cast<size_t>(std::lround(seconds * sampleRate)))) {}

void Sound::add(int channel, long frame, float value) {
	const long count = static_cast<long>(frames());
	if (circular) {
		// A double modulo also wraps negative frames: -1 in a 100-frame buffer lands on 99, so a
		// tail that runs past the end sounds again at the start.
		frame = ((frame % count) + count) % count;
	} else if (frame < 0 || frame >= count) {
		return;
	}
	samples[static_cast<size_t>(channel)][static_cast<size_t>(frame)] += value;
}

void Sound::note(double start, double duration, double midi, float gain, float pan, Voice voice, double glide) {
	const double f = hertz(midi);
	// How long the voice rings after its nominal end.
	const double tail = voice == Voice::Pad ? 0.6 : voice == Voice::Bell ? 1.8 : voice == Voice::Shaker ? 0.0 : 0.25;
	const long first = std::lround(start * sampleRate);
	const long count = std::lround((duration + tail) * sampleRate);
	// Equal-power panning: pan -1 puts the whole gain on the left, and pan 0 gives each side about
	// 0.707 of it.
	const float leftGain = channels == 1 ? gain : gain * static_cast<float>(std::sqrt(0.5 * (1.0 - pan)));
	const float rightGain = channels == 1 ? gain : gain * static_cast<float>(std::sqrt(0.5 * (1.0 + pan)));
	// Seeding from the start frame means a shaker at the same time always renders the same noise.
	Rng noise(static_cast<uint32_t>(first * 31 + 7));
	double phase = 0.0;
	float lowPassed = 0.f;
	for (long i = 0; i < count; i++) {
		const double t = static_cast<double>(i) / sampleRate;
		// A short linear attack keeps every note start free of clicks.
		const double attack = std::min(1.0, t / (voice == Voice::Pad ? 0.35 : voice == Voice::Chirp ? 0.01 : 0.004));
		// After the nominal end every voice fades out smoothly to exactly zero.
		const double release = t < duration ? 1.0 : std::max(0.0, 1.0 - (t - duration) / tail);
		double value = 0.0;
		switch (voice) {
		case Voice::Pluck: {
			const double decay = std::exp(-t * 5.0);
			value = decay * (std::sin(2 * pi * f * t) + 0.25 * std::exp(-t * 18.0) * std::sin(2 * pi * 3.99 * f * t) +
			                 0.1 * std::sin(2 * pi * 2.0 * f * t));
			break;
		}
		case Voice::Bell: {
			const double partials[][3] = {{1.0, 1.0, 1.6}, {2.76, 0.45, 3.0}, {5.4, 0.25, 5.5}, {8.93, 0.12, 9.0}};
			for (const auto& p : partials) {
				value += p[1] * std::exp(-t * p[2]) * std::sin(2 * pi * p[0] * f * t);
			}
			break;
		}
		case Voice::Pad: {
			for (double detune : {-0.08, 0.0, 0.08}) {
				const double g = hertz(midi + detune);
				value += (std::sin(2 * pi * g * t) + 0.2 * std::sin(2 * pi * 3 * g * t)) / 3.0;
			}
			// A slow swell and a gentle shimmer.
			value *= 0.8 + 0.2 * std::sin(2 * pi * 0.5 * t);
			break;
		}
		case Voice::Bass: {
			const double decay = std::exp(-t * 2.5);
			value = decay * (std::sin(2 * pi * f * t) + 0.3 * std::sin(2 * pi * 2 * f * t));
			break;
		}
		case Voice::Chirp: {
			const double progress = std::min(1.0, t / duration);
			// glide moves the pitch in semitones across the note, with a slight 30 Hz wobble.
			// Summing the phase rather than using f*t keeps the wave continuous while the
			// frequency changes.
			const double g = hertz(midi + glide * progress) * (1.0 + 0.01 * std::sin(2 * pi * 30 * t));
			phase += 2 * pi * g / sampleRate;
			// The half-sine envelope rises from zero and returns to zero at the nominal end.
			value = std::sin(phase) * std::sin(pi * progress);
			break;
		}
		case Voice::Shaker: {
			// Noise through a one-pole high pass, a fast decay.
			const float white = noise.range(-1.f, 1.f);
			lowPassed += 0.3f * (white - lowPassed);
			value = (white - lowPassed) * std::exp(-t * 40.0);
			break;
		}
		}
		const float sample = static_cast<float>(value * attack * release);
		add(0, first + i, sample * leftGain);
		if (channels == 2) {
			add(1, first + i, sample * rightGain);
		}
	}
}

void Sound::echo(double delay, float feedback, int repeats) {
	const long offset = std::lround(delay * sampleRate);
	// Repeats are taken from this copy of the dry signal, so echoes are not echoed again. Repeat r
	// is delay*r later with gain feedback^r: feedback 0.5 gives 0.5, 0.25, 0.125.
	const std::vector<std::vector<float>> dry = samples;
	float gain = 1.f;
	for (int r = 1; r <= repeats; r++) {
		gain *= feedback;
		for (int c = 0; c < channels; c++) {
			// Repeats alternate sides in stereo.
			const auto& source = dry[static_cast<size_t>(channels == 2 && r % 2 == 1 ? 1 - c : c)];
			for (size_t i = 0; i < source.size(); i++) {
				add(c, static_cast<long>(i) + offset * r, source[i] * gain);
			}
		}
	}
}

void Sound::normalise(float peak) {
	float loudest = 0.f;
	for (const auto& channel : samples) {
		for (float s : channel) {
			loudest = std::max(loudest, std::fabs(s));
		}
	}
	// A silent buffer is left as it is, which avoids dividing by zero.
	if (loudest <= 0.f) {
		return;
	}
	for (auto& channel : samples) {
		for (float& s : channel) {
			s *= peak / loudest;
		}
	}
}

bool Sound::writeOgg(const std::string& path, double quality) const {
	SF_INFO info{};
	info.samplerate = sampleRate;
	info.channels = channels;
	info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if (file == nullptr) {
		return false;
	}
	// libsndfile takes this as a double from 0 to 1.
	sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
	// libsndfile expects frames interleaved: left 0, right 0, left 1, right 1 and so on.
	std::vector<float> interleaved(frames() * static_cast<size_t>(channels));
	for (size_t i = 0; i < frames(); i++) {
		for (int c = 0; c < channels; c++) {
			interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
			    samples[static_cast<size_t>(c)][i];
		}
	}
	const sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames()));
	sf_close(file);
	if (written != static_cast<sf_count_t>(frames())) {
		return false;
	}
	std::vector<unsigned char> bytes;
	{
		// The file written by libsndfile is read back whole so its pages can be patched.
		std::ifstream in(path, std::ios::binary);
		bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	if (!fixSerialNumber(bytes, 0x7665736bu)) {
		return false;
	}
	// trunc drops the old contents before the patched bytes replace them.
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}
