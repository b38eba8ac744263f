#include "audio/OpenAL_Buffer.h"

#include "core/Log.h"

#include <sndfile.h>

#include <climits>
#include <cstdlib>
#include <string>

OpenAL_Buffer::OpenAL_Buffer(const char* path) : NodeResource(true) {
	alGenBuffers(1, &bufferId);
	if (path == nullptr) {
		return;
	}
	// A failed open leaves the record as it was, so it starts zeroed.
	SF_INFO info{};
	SNDFILE* file = sf_open(path, SFM_READ, &info);
	if (file == nullptr) {
		Log::warn("Sound file \"" + std::string(path) + "\" could not be opened: " + sf_strerror(nullptr));
		return;
	}
	// The sample count is an int, and so is the size in bytes that OpenAL takes: a longer file
	// would wrap around.
	if (info.channels <= 0 || info.frames > INT_MAX / 2 / info.channels) {
		Log::warn("Sound file \"" + std::string(path) + "\" is too long to load");
		sf_close(file);
		return;
	}
	sampleCount = static_cast<int>(info.frames * info.channels);
	sampleRate = info.samplerate;
	samples = static_cast<int16_t*>(calloc(static_cast<size_t>(sampleCount), 2));
	sf_read_short(file, samples, sampleCount);
	sf_close(file);
	format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	alBufferData(bufferId, format, samples, sampleCount * 2, sampleRate);
}

OpenAL_Buffer::~OpenAL_Buffer() {
	alDeleteBuffers(1, &bufferId);
	free(samples);
}

int OpenAL_Buffer::formatChannels() const { return format == AL_FORMAT_STEREO16 ? 2 : 1; }
