#pragma once
// OpenAL_Source: one OpenAL source with the engine's default settings, optionally playing an
// OpenAL_Buffer of which it holds one counted reference. Positional sources are placed in the
// world; the others move with the listener.

#include "audio/NodeOpenAL.h"
#include "core/NodeResource.h"
#include "core/NodeUpdatable.h"

#include <AL/al.h>

class OpenAL_Buffer;

VESK_AUDIO_SECOND_NODE_BEGIN
class OpenAL_Source : public virtual NodeOpenAL, public virtual NodeResource, public virtual NodeUpdatable {
public:
	ALuint sourceId = 0;
	// The buffer it plays, counted; may be null.
	OpenAL_Buffer* buffer;
	bool positional;
	// The sound's wish to loop, kept by the sound classes.
	bool looping = false;
	// The source state as last read from OpenAL or set by the sound classes.
	ALint state = AL_STOPPED;

	OpenAL_Source(OpenAL_Buffer* buffer, bool positional);
	~OpenAL_Source() override;

	// Reads the state back from OpenAL.
	void update(Step* step) override;
};
VESK_AUDIO_SECOND_NODE_END
