/*
 * Plays a whole file from one buffer. The constructor builds the buffer and a source bound to it.
 * Each update copies the source's offset into currentSample.
 */
#include "audio/OpenAL_SoundSimple.h"

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Source.h"

#include <utility>

OpenAL_SoundSimple::OpenAL_SoundSimple(const char* path, bool positional, bool autoRelease, std::string category)
    : NodeResource(autoRelease),
      OpenAL_Sound(new OpenAL_Source(new OpenAL_Buffer(path), positional), autoRelease, std::move(category)) {}

void OpenAL_SoundSimple::update(Step* step) {
	OpenAL_Sound::update(step);
	currentSample = OpenAL_Sound::getCurrentSample();
}
