#pragma once
// OpenAL_Buffer: a whole sound file decoded with libsndfile into 16-bit samples and handed to one
// OpenAL buffer. The samples stay in memory for the buffer's life (streams cut chunks from them).
// A file that cannot be opened gives a warning and an empty buffer.

#include "audio/NodeOpenAL.h"
#include "core/NodeResource.h"

#include <AL/al.h>

#include <cstdint>

VESK_AUDIO_SECOND_NODE_BEGIN
class OpenAL_Buffer : public virtual NodeOpenAL, public virtual NodeResource {
public:
	ALuint bufferId = 0;
	// 16-bit samples: frames x channels, interleaved.
	int sampleCount = 0;
	// Frames per second, from the file.
	int sampleRate = 0;
	// Stereo for two channels; every other channel count is sent as mono.
	ALenum format = AL_FORMAT_MONO16;
	// The whole decoded file (calloc'd, zero-filled); null when empty.
	int16_t* samples = nullptr;

	// A null path makes an empty buffer.
	explicit OpenAL_Buffer(const char* path);
	~OpenAL_Buffer() override;

	// The channel count OpenAL sees in format.
	int formatChannels() const;
};
VESK_AUDIO_SECOND_NODE_END
