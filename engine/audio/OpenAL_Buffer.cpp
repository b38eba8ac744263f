#include "audio/OpenAL_Buffer.h"

#include "core/FileUtils.h"
#include "core/Log.h"

#include <sndfile.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

OpenAL_Buffer::OpenAL_Buffer(const char* path) : NodeResource(true) {
	alGenBuffers(1, &bufferId);
	if (path == nullptr) {
		return;
	}
	if (isSpecialFile(path)) {
		Log::warn("Sound file \"" + std::string(path) + "\" could not be opened: it is not a regular file");
		return;
	}
	// A failed open leaves the record as it was, so it starts zeroed.
	SF_INFO info{};
	SNDFILE* file = sf_open(path, SFM_READ, &info);
	if (file == nullptr) {
		Log::warn("Sound file \"" + std::string(path) + "\" could not be opened: " + sf_strerror(nullptr));
		return;
	}
	samples = decode(file, info, path, sampleCount);
	sf_close(file);
	if (samples == nullptr) {
		return;
	}
	sampleRate = info.samplerate;
	format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	alBufferData(bufferId, format, samples, sampleCount * 2, sampleRate);
}

int16_t* OpenAL_Buffer::decode(SNDFILE* file, const SF_INFO& info, const std::string& name, int& count) {
	count = 0;
	// The sample count is an int, and so is the size in bytes that OpenAL takes: a longer file
	// would wrap around.
	const sf_count_t limit = info.channels > 0 ? INT_MAX / 2 / info.channels : 0;
	// libsndfile gives the largest count when it cannot find the length: an Ogg file cut short has
	// no last page to take it from. Such a file is decoded as far as it goes, within the limit.
	const bool lengthUnknown = info.frames == SF_COUNT_MAX;
	if (info.channels <= 0 || info.frames < 0 || (!lengthUnknown && info.frames > limit)) {
		Log::warn("Sound file \"" + name + "\" is too long to load");
		return nullptr;
	}
	const sf_count_t promised = lengthUnknown ? limit : info.frames;
	const size_t channels = static_cast<size_t>(info.channels);
	// The header's length is only a promise (a file cut short holds less): memory grows with what
	// is actually decoded rather than being taken for the promise at once.
	sf_count_t capacity = std::min<sf_count_t>(promised, 65536);
	int16_t* decoded = nullptr;
	sf_count_t frames = 0;
	while (frames < promised) {
		if (frames == capacity || decoded == nullptr) {
			capacity = std::min(promised, std::max<sf_count_t>(capacity, frames * 2));
			auto* grown = static_cast<int16_t*>(realloc(decoded, static_cast<size_t>(capacity) * channels * 2));
			if (grown == nullptr) {
				// Not a short file: what was decoded so far is not the sound.
				free(decoded);
				Log::warn("Sound file \"" + name + "\" could not be loaded: no memory for " +
				          std::to_string(capacity * info.channels) + " samples");
				return nullptr;
			}
			decoded = grown;
		}
		const sf_count_t read =
		    sf_readf_short(file, decoded + static_cast<size_t>(frames) * channels, capacity - frames);
		if (read <= 0) {
			break;
		}
		frames += read;
	}
	if (lengthUnknown && frames == limit) {
		// As long as OpenAL takes: one frame more and it is longer.
		std::vector<int16_t> frame(channels);
		if (sf_readf_short(file, frame.data(), 1) > 0) {
			free(decoded);
			Log::warn("Sound file \"" + name + "\" is too long to load");
			return nullptr;
		}
	}
	if (lengthUnknown) {
		Log::warn("Sound file \"" + name + "\" does not state its length (a file cut short does not): " +
		          std::to_string(frames * info.channels) + " samples are decoded");
	} else if (frames < promised) {
		Log::warn("Sound file \"" + name +
		          "\" holds fewer samples than its header says: " + std::to_string(frames * info.channels) + " of " +
		          std::to_string(promised * info.channels) + " are decoded");
	}
	if (frames == 0) {
		free(decoded);
		return nullptr;
	}
	count = static_cast<int>(frames * info.channels);
	return decoded;
}

OpenAL_Buffer::~OpenAL_Buffer() {
	alDeleteBuffers(1, &bufferId);
	free(samples);
}

int OpenAL_Buffer::formatChannels() const { return format == AL_FORMAT_STEREO16 ? 2 : 1; }
