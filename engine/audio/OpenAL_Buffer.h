#pragma once
// OpenAL_Buffer: a whole sound file decoded with libsndfile into 16-bit samples and handed to one
// OpenAL buffer. The samples stay in memory for the buffer's life (streams cut chunks from them).
// A file that cannot be opened (or is no regular file) gives a warning and an empty buffer; one
// that ends before the length its header gives is kept as far as it goes, with a warning.
// Depends on OpenAL, libsndfile and the log functions.

#include "audio/NodeOpenAL.h"
#include "core/NodeResource.h"

#include <AL/al.h>
#include <sndfile.h>

#include <cstdint>
#include <string>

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
	// The whole decoded file (allocated with malloc, released with free); null when empty.
	int16_t* samples = nullptr;

	// A null path makes an empty buffer.
	explicit OpenAL_Buffer(const char* path);
	~OpenAL_Buffer() override;

	// The channel count OpenAL sees in format.
	int formatChannels() const;

	// Decodes an open file into interleaved 16-bit samples: as many as it really holds, at most
	// what its header promises. A file that holds fewer is warned about and kept as far as it
	// goes, as is one whose length libsndfile cannot find (an Ogg file cut short); one longer than
	// OpenAL takes is refused, before reading when its length is known. Returns the samples (malloc)
	// or null when there are none; count gets their number. name only names the file in messages.
	static int16_t* decode(SNDFILE* file, const SF_INFO& info, const std::string& name, int& count);
};
VESK_AUDIO_SECOND_NODE_END
