#pragma once
// Sound: a sound being made, as floating-point samples per channel, with the small synthesiser
// the generator's sounds are played on (plucked, bell, pad, bass, chirp and shaker voices, an
// echo) and the Ogg Vorbis writer. A looping sound is circular: whatever is played past its end
// continues at its start, so the last sample leads into the first without a click.
// Depends on libsndfile.

#include <string>
#include <vector>

class Sound {
public:
	enum class Voice { Pluck, Bell, Pad, Bass, Chirp, Shaker };

	int sampleRate;
	int channels;
	bool circular;
	// One list per channel, all of the same length.
	std::vector<std::vector<float>> samples;

	Sound(double seconds, int channels, bool circular, int sampleRate = 44100);

	size_t frames() const { return samples[0].size(); }

	// Adds one sample to a channel; past the end it wraps (circular) or is dropped.
	void add(int channel, long frame, float value);
	// Plays a note of a voice. pan -1 is left, 1 right (ignored in mono). For a Chirp, midi is the
	// starting pitch and glide the pitch change in semitones over the note.
	void note(double start, double duration, double midi, float gain, float pan, Voice voice, double glide = 0.0);
	// Feeds the sound back into itself after the delay (seconds), fading by feedback at each
	// repeat; in stereo the repeats alternate sides.
	void echo(double delay, float feedback, int repeats);
	// Scales so the loudest sample has the magnitude peak.
	void normalise(float peak);

	// Ogg Vorbis at the quality (0 to 1). The stream's serial number is fixed, so the same sound
	// always gives the same file.
	bool writeOgg(const std::string& path, double quality) const;
};
