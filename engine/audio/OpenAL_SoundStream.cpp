#include "audio/OpenAL_SoundStream.h"

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Source.h"
#include "core/Log.h"

#include <algorithm>
#include <utility>

OpenAL_SoundStream::OpenAL_SoundStream(const char* path, bool positional, int samplesPerBuffer, int numBuffers,
                                       std::string category)
    : NodeResource(false), OpenAL_Sound(new OpenAL_Source(nullptr, positional), false, std::move(category)),
      numBuffers(numBuffers), samplesPerBuffer(samplesPerBuffer) {
	// The file's samples are only copied into the ring, so the source holds it without playing it.
	source->buffer = new OpenAL_Buffer(path);
	source->buffer->incrementReferenceCount();

	const std::string name = path == nullptr ? std::string() : std::string(path);
	if (file()->sampleCount <= 0) {
		// Every play would hand OpenAL chunks of nothing at a rate of 0, which it refuses.
		Log::warn("Sound stream \"" + name + "\" will not play: it holds no sound");
		return;
	}
	if (numBuffers < 1) {
		Log::warn("Sound stream \"" + name + "\" will not play: it needs at least one buffer, not " +
		          std::to_string(numBuffers));
		return;
	}
	const int channels = file()->formatChannels();
	if (samplesPerBuffer <= 0 || samplesPerBuffer % channels != 0) {
		// A zero size would divide by zero; a size that splits a frame makes OpenAL refuse every chunk.
		Log::warn("Sound stream \"" + name + "\" will not play: " + std::to_string(samplesPerBuffer) +
		          " samples per chunk is not a positive multiple of its " + std::to_string(channels) +
		          (channels == 1 ? " channel" : " channels"));
		return;
	}
	bufferIds.assign(static_cast<size_t>(numBuffers), 0);
	alGenBuffers(numBuffers, bufferIds.data());
	numChunks = static_cast<unsigned>(file()->sampleCount) / static_cast<unsigned>(samplesPerBuffer);
}

OpenAL_SoundStream::~OpenAL_SoundStream() {
	OpenAL_SoundStream::stop();
	if (!bufferIds.empty()) {
		alDeleteBuffers(static_cast<ALsizei>(bufferIds.size()), bufferIds.data());
	}
}

OpenAL_Buffer* OpenAL_SoundStream::file() const { return source->buffer; }

bool OpenAL_SoundStream::canStream() const { return !bufferIds.empty(); }

bool OpenAL_SoundStream::fillBuffer(ALuint buffer) {
	const unsigned c = nextChunk;
	if (c > numChunks) {
		return false;
	}
	OpenAL_Buffer* whole = file();
	const size_t start = static_cast<size_t>(samplesPerBuffer) * c;
	// The chunk after the whole ones holds the rest, which may be nothing: it is loaded all the same.
	const size_t length =
	    c < numChunks ? static_cast<size_t>(samplesPerBuffer) : static_cast<size_t>(whole->sampleCount) - start;
	const int16_t* data = length > 0 ? whole->samples + start : nullptr;
	alBufferData(buffer, whole->format, data, static_cast<ALsizei>(length * 2), whole->sampleRate);
	nextChunk = c + 1;
	return true;
}

void OpenAL_SoundStream::play(bool loop) {
	if (!canStream()) {
		return;
	}
	const ALuint id = source->sourceId;
	bool resume = false;
	if (source->state == AL_PAUSED) {
		ALint queued = 0;
		alGetSourcei(id, AL_BUFFERS_QUEUED, &queued);
		resume = queued > 0;
	} else {
		stop();
	}
	if (!resume) {
		ALsizei filled = 0;
		while (filled < numBuffers && fillBuffer(bufferIds[static_cast<size_t>(filled)])) {
			++filled;
		}
		if (filled > 0) {
			alSourceQueueBuffers(id, filled, bufferIds.data());
		}
	}
	// Looping is done by refilling, never by OpenAL.
	OpenAL_Sound::play(false);
	source->looping = loop;
	streaming = true;
}

void OpenAL_SoundStream::pause() {
	if (source->state != AL_PLAYING) {
		return;
	}
	alSourcePause(source->sourceId);
	source->looping = false;
	source->state = AL_PAUSED;
	streaming = false;
}

void OpenAL_SoundStream::stop() {
	const ALuint id = source->sourceId;
	alSourceStop(id);
	source->looping = false;
	source->state = AL_STOPPED;
	ALint queued = 0;
	alGetSourcei(id, AL_BUFFERS_QUEUED, &queued);
	std::vector<ALuint> unqueued(static_cast<size_t>(std::max(queued, 0)));
	if (queued > 0) {
		alSourceUnqueueBuffers(id, queued, unqueued.data());
	}
	nextChunk = 0;
	currentSample = 0;
	streaming = false;
}

void OpenAL_SoundStream::update(Step* step) {
	OpenAL_Sound::update(step);
	// A paused stream keeps its played buffers queued: resuming refills them in order, so no
	// chunk is skipped and the ring keeps all its buffers.
	if (!streaming && source->state == AL_PAUSED) {
		return;
	}
	const ALuint id = source->sourceId;
	ALint processed = 0;
	alGetSourcei(id, AL_BUFFERS_PROCESSED, &processed);
	for (ALint i = 0; i < processed; ++i) {
		ALuint b = 0;
		alSourceUnqueueBuffers(id, 1, &b);
		// Once the file has run out, the rest only plays out: nothing more is decoded, and the
		// position and next chunk stay at the beginning for the next play.
		if (!streaming) {
			continue;
		}
		currentSample += samplesPerBuffer;
		if (!fillBuffer(b)) {
			nextChunk = 0;
			currentSample = 0;
			if (source->looping) {
				fillBuffer(b);
			} else {
				streaming = false;
			}
		}
		if (streaming) {
			alSourceQueueBuffers(id, 1, &b);
		}
	}
	// The queue ran dry before it was refilled: start again.
	if (streaming && source->state != AL_PLAYING) {
		alSourcePlay(id);
	}
}

int OpenAL_SoundStream::getCurrentSample() {
	int v = currentSample > 0 ? currentSample : currentSample - 1;
	if (source->state == AL_PLAYING || source->state == AL_PAUSED) {
		ALint offset = -1;
		alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
		if (offset != -1) {
			// OpenAL counts frames; the stream counts interleaved samples.
			v = currentSample + offset * file()->formatChannels();
		}
	}
	return std::min(v, file()->sampleCount - 1);
}
