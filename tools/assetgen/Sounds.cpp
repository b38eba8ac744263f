/*
 * Builds each sound on a fresh Sound by placing notes with Sound::note, then adds an echo and
 * normalises last, so the set peak also covers the echo's repeats. The music is eight bars, each
 * with a pad chord, a bass root and fifth, a pluck melody and off-beat shakers, plus an arpeggio
 * from bar four on.
 */
#include "Sounds.h"

#include <vector>

namespace {

using Voice = Sound::Voice;

struct Step {
	int at;     // in eighth notes from the bar's start
	int length; // in eighth notes
	int midi;
};

} // namespace

namespace Sounds {

Sound music() {
	constexpr double beat = 0.6;
	constexpr double eighth = beat / 2.0;
	constexpr int bars = 8;
	// Eight bars of four 0.6 s beats give 8 × 4 × 0.6 = 19.2 s, in stereo and circular.
	Sound s(bars * 4 * beat, 2, true);
	// I - vi - IV - V twice, the melody answering itself in the second half.
	const std::vector<std::vector<int>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
	const int roots[] = {48, 45, 41, 43};
	const std::vector<std::vector<Step>> melody = {
	    {{0, 2, 76}, {2, 2, 79}, {4, 3, 84}, {7, 1, 83}}, {{0, 2, 81}, {2, 2, 79}, {4, 4, 76}},
	    {{0, 2, 77}, {2, 2, 81}, {4, 2, 84}, {6, 2, 81}}, {{0, 6, 79}, {6, 2, 74}},
	    {{0, 2, 76}, {2, 2, 79}, {4, 2, 84}, {6, 2, 86}}, {{0, 3, 88}, {3, 1, 86}, {4, 2, 84}, {6, 2, 81}},
	    {{0, 2, 84}, {2, 2, 81}, {4, 2, 77}, {6, 2, 79}}, {{0, 4, 74}, {4, 2, 71}, {6, 2, 74}},
	};
	for (int bar = 0; bar < bars; bar++) {
		const double start = bar * 4 * beat;
		// bar % 4 makes bars 4 to 7 repeat the four chords of bars 0 to 3, while melody has its
		// own entry for each of the eight bars.
		const size_t harmony = static_cast<size_t>(bar % 4);
		for (size_t k = 0; k < chords[harmony].size(); k++) {
			// The three chord notes pan to -0.4, 0 and 0.4, and each is held 4 × 0.6 - 0.1 = 2.3
			// s.
			s.note(start, 4 * beat - 0.1, chords[harmony][k], 0.09f, -0.4f + 0.4f * static_cast<float>(k), Voice::Pad);
		}
		s.note(start, 2 * beat, roots[harmony], 0.32f, 0.f, Voice::Bass);
		s.note(start + 2 * beat, 2 * beat, roots[harmony] + 7, 0.26f, 0.f, Voice::Bass);
		for (const Step& n : melody[static_cast<size_t>(bar)]) {
			s.note(start + n.at * eighth, n.length * eighth, n.midi, 0.3f, 0.15f, Voice::Pluck);
		}
		// A soft arpeggio on the off-beats in the second half.
		if (bar >= 4) {
			for (int e = 1; e < 8; e += 2) {
				// The off-beats e = 1, 3, 5, 7 pick chord notes 0, 1, 2, 0 through e / 2 % 3, an
				// octave up.
				s.note(start + e * eighth, eighth, chords[harmony][static_cast<size_t>(e / 2 % 3)] + 12, 0.08f, -0.5f,
				       Voice::Pluck);
			}
		}
		for (int e = 1; e < 8; e += 2) {
			// The third off-beat (e = 5) is the louder one.
			s.note(start + e * eighth, 0.05, 0, e == 5 ? 0.06f : 0.035f, 0.3f, Voice::Shaker);
		}
	}
	// Repeats fall 3 eighths = 0.45 s apart.
	s.echo(3 * eighth, 0.28f, 3);
	s.normalise(0.7f);
	return s;
}

Sound fallback() {
	Sound s(1.0, 1, false);
	s.note(0.0, 0.2, 79, 0.5f, 0.f, Voice::Pluck);
	s.note(0.15, 0.5, 84, 0.5f, 0.f, Voice::Pluck);
	s.normalise(0.6f);
	return s;
}

Sound engineJingle() {
	Sound s(5.0, 2, false);
	const int sparkle[] = {69, 73, 76, 80, 81, 85, 88, 92};
	for (int i = 0; i < 8; i++) {
		// Eight bells start 0.08 s apart and pan from -0.7 to 0.7 in steps of 0.2.
		s.note(0.08 * i, 0.3, sparkle[i], 0.22f, -0.7f + 0.2f * i, Voice::Bell);
	}
	for (int midi : {45, 52, 57, 61, 64}) {
		s.note(0.5, 2.6, midi, 0.16f, midi % 2 == 0 ? -0.3f : 0.3f, Voice::Pad);
	}
	s.note(0.5, 1.5, 33, 0.4f, 0.f, Voice::Bass);
	s.note(1.2, 0.8, 81, 0.25f, 0.f, Voice::Bell);
	s.echo(0.27, 0.35, 4);
	s.normalise(0.7f);
	return s;
}

Sound studioJingle() {
	Sound s(3.6, 2, false);
	s.note(0.05, 0.12, 86, 0.5f, 0.4f, Voice::Chirp, 5.0);
	s.note(0.22, 0.1, 88, 0.5f, 0.45f, Voice::Chirp, 6.0);
	s.note(0.36, 0.22, 91, 0.5f, 0.5f, Voice::Chirp, -7.0);
	s.note(0.7, 0.5, 72, 0.4f, -0.2f, Voice::Bell);
	s.note(0.72, 0.5, 79, 0.3f, 0.2f, Voice::Bell);
	s.echo(0.19, 0.3, 3);
	s.normalise(0.7f);
	return s;
}

} // namespace Sounds
