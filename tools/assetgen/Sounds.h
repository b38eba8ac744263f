#pragma once
// Sounds: the content's sounds, composed note by note on Sound's voices: the game's looping
// music, the engine's default sound and the two splash jingles. Depends on Sound.

#include "Sound.h"

namespace Sounds {

// About 19 seconds of a calm tune in C major for pluck, pad, bass and shaker; circular, so it
// loops without a seam.
Sound music();
// A short two-note pluck, mono: the sound that stands in for a missing one.
Sound fallback();
// The engine splash's jingle: a rising sparkle of bells over a swelling chord.
Sound engineJingle();
// The studio splash's jingle: a lark's three chirps and a soft bell.
Sound studioJingle();

} // namespace Sounds
