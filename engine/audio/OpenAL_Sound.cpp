/*
 * Plays, pauses and stops the one OpenAL_Source the sound owns. Each call drives OpenAL and also
 * writes state and looping into the source object, so getCurrentSample and the subclasses see the
 * change at once, before the next update reads the real state back.
 */
#include "audio/OpenAL_Sound.h"

#include "audio/OpenAL_Source.h"

#include <glm/vec3.hpp>

#include <utility>

float OpenAL_Sound::masterGain = 1.f;
// Every category starts at a factor of 1.
std::map<std::string, float> OpenAL_Sound::categoricalGain = {
    {"other", 1.f}, {"music", 1.f}, {"sfx", 1.f}, {"voice", 1.f}};

OpenAL_Sound::OpenAL_Sound(OpenAL_Source* source, bool autoRelease, std::string category)
    : NodeResource(autoRelease), category(std::move(category)), source(source) {}

OpenAL_Sound::~OpenAL_Sound() {
	// The source was never counted, so this release takes it to -1 and deletes it.
	source->release();
}

// The category is looked up with operator[], so an unknown category is inserted at 0. Example:
// gain 0.5, master 0.8 and music 0.5 give 0.2.
float OpenAL_Sound::effectiveGain() { return gain * masterGain * categoricalGain[category]; }

int OpenAL_Sound::getCurrentSample() {
	// This uses the cached state: the last update's reading, or what play, pause or stop set
	// since.
	if (source->state != AL_PLAYING && source->state != AL_PAUSED) {
		return -1;
	}
	ALint offset = 0;
	alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
	return offset;
}

void OpenAL_Sound::play(bool loop) {
	// The gain is taken only here, so a later change to gain or a factor is heard only after the
	// next play.
	alSourcef(source->sourceId, AL_GAIN, effectiveGain());
	source->looping = loop;
	alSourcei(source->sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
	alSourcePlay(source->sourceId);
	source->state = AL_PLAYING;
}

void OpenAL_Sound::pause() {
	alSourcePause(source->sourceId);
	source->looping = false;
	source->state = AL_PAUSED;
}

void OpenAL_Sound::stop() {
	alSourceStop(source->sourceId);
	source->looping = false;
	source->state = AL_STOPPED;
}

void OpenAL_Sound::update(Step* step) {
	// The state is refreshed before anything else in update reads it.
	source->update(step);
	// A non-positional source is listener-relative and is left at its origin.
	if (source->positional) {
		glm::vec3 p = getWorldPos(0);
		alSource3f(source->sourceId, AL_POSITION, p.x, p.y, p.z);
	}
}
