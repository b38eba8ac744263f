#pragma once
// OpenAL_SoundStream: a sound decoded whole once but fed to its source in fixed-size chunks
// through a small ring of queued OpenAL buffers, refilled from update. Looping is done by
// queueing the first chunk again behind the last. The owner must call update every tick; a stream
// left without updates plays what is queued and stops.

#include "audio/OpenAL_Sound.h"

#include <AL/al.h>

#include <string>
#include <vector>

class OpenAL_Buffer;

VESK_AUDIO_SECOND_NODE_BEGIN
class OpenAL_SoundStream : public OpenAL_Sound {
public:
	// Buffers in the ring.
	int numBuffers;
	// 16-bit samples per chunk, interleaved: a positive multiple of the file's channel count.
	int samplesPerBuffer;
	// The ring's OpenAL buffers.
	std::vector<ALuint> bufferIds;
	// Index of the next chunk to load.
	unsigned nextChunk = 0;
	// Whole chunks in the file; the chunk after them holds the rest (possibly nothing).
	unsigned numChunks = 0;
	// The stream is feeding its source.
	bool streaming = false;

	// A stream without sound, or whose chunk size or buffer count cannot work, is reported here
	// and never plays.
	OpenAL_SoundStream(const char* path, bool positional, int samplesPerBuffer, int numBuffers, std::string category);
	~OpenAL_SoundStream() override;

	// Interleaved samples played so far, at most the file's last sample; -1 before the start.
	int getCurrentSample() override;
	// Resumes a paused stream; otherwise starts from the beginning.
	void play(bool loop) override;
	// Only a playing stream pauses.
	void pause() override;
	// Stops and rewinds to the beginning.
	void stop() override;
	// Keeps the ring full, rewinds a looping stream at the end and restarts after an underrun.
	void update(Step* step) override;

	// Loads the next chunk into the buffer; false when the file is used up.
	virtual bool fillBuffer(ALuint buffer);

private:
	// The whole decoded file, kept as the source's (unbound) buffer.
	OpenAL_Buffer* file() const;
	// The chunk size and the buffer count allow streaming.
	bool canStream() const;
};
VESK_AUDIO_SECOND_NODE_END
