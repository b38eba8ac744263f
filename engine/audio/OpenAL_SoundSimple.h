#pragma once
// OpenAL_SoundSimple: a sound whose whole file sits in one OpenAL buffer.

#include "audio/OpenAL_Sound.h"

#include <string>

VESK_AUDIO_SECOND_NODE_BEGIN
class OpenAL_SoundSimple : public OpenAL_Sound {
public:
	OpenAL_SoundSimple(const char* path, bool positional, bool autoRelease, std::string category);

	// As the base, then currentSample follows the source's offset (-1 when not playing or paused).
	void update(Step* step) override;
};
VESK_AUDIO_SECOND_NODE_END
