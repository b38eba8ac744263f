/*
 * Creates one OpenAL source with fixed defaults and binds an optional buffer to it, taking a
 * counted reference. The destructor deletes the source and releases that reference. update
 * refreshes the cached state from OpenAL.
 */
#include "audio/OpenAL_Source.h"

#include "audio/OpenAL_Buffer.h"

#include <limits>

OpenAL_Source::OpenAL_Source(OpenAL_Buffer* buffer, bool positional)
    : NodeResource(true), buffer(buffer), positional(positional) {
	alGenSources(1, &sourceId);
	alSourcei(sourceId, AL_LOOPING, AL_FALSE);
	alSourcef(sourceId, AL_PITCH, 1.f);
	alSourcef(sourceId, AL_GAIN, 1.f);
	// The Doppler settings belong to the whole context, not to this source, so each new source
	// sets them again to the same values.
	alDopplerFactor(1.f);
	alDopplerVelocity(1.f);
	alSource3f(sourceId, AL_POSITION, 0.f, 0.f, 0.f);
	alSource3f(sourceId, AL_VELOCITY, 0.f, 0.f, 0.f);
	alSourcef(sourceId, AL_ROLLOFF_FACTOR, 1.f);
	alSourcef(sourceId, AL_REFERENCE_DISTANCE, 1.f);
	alSourcef(sourceId, AL_MAX_DISTANCE, std::numeric_limits<float>::infinity());
	alSource3f(sourceId, AL_DIRECTION, 1.f, 0.f, 0.f);
	if (!positional) {
		// A listener-relative source at 0,0,0 stays on the listener wherever it moves.
		alSourcei(sourceId, AL_SOURCE_RELATIVE, AL_TRUE);
	}
	if (buffer != nullptr) {
		alSourcei(sourceId, AL_BUFFER, static_cast<ALint>(buffer->bufferId));
		// The destructor's release balances this count, so the buffer lives at least as long as
		// the source.
		buffer->incrementReferenceCount();
	}
}

OpenAL_Source::~OpenAL_Source() {
	alDeleteSources(1, &sourceId);
	if (buffer != nullptr) {
		buffer->release();
	}
}

void OpenAL_Source::update(Step*) {
	// Without an audio context the query leaves the value alone: nothing is playing then.
	ALint current = AL_STOPPED;
	alGetSourcei(sourceId, AL_SOURCE_STATE, &current);
	state = current;
}
