#pragma once
// OpenAL_Sound: what the rest of the engine plays. It owns one OpenAL_Source and adds its own
// gain, a category and play, pause and stop. A sound is heard at the product of its own gain,
// the process-wide master gain and its category's gain, taken when it is played. It may hang
// below a Transform; a positional sound follows its first parent at each update.

#include "audio/NodeOpenAL.h"
#include "core/NodeChild.h"
#include "core/NodeResource.h"
#include "core/NodeUpdatable.h"

#include <map>
#include <string>

class OpenAL_Source;

VESK_AUDIO_SECOND_NODE_BEGIN
class OpenAL_Sound : public virtual NodeOpenAL,
                     public virtual NodeResource,
                     public virtual NodeUpdatable,
                     public virtual NodeChild {
public:
	// Factor applied to every sound (set by start-up from the configuration).
	static float masterGain;
	// Factor per category (set by start-up from the configuration); a category looked up that
	// the table lacks is added at 0, so its sounds stay silent until it is given a gain.
	static std::map<std::string, float> categoricalGain;

	// The sound's own gain factor.
	float gain = 1.f;
	// Playback position kept by the subclasses.
	int currentSample = 0;
	std::string category;
	// Owned without being counted: its count stays 0 until the sound releases it.
	OpenAL_Source* source;

	~OpenAL_Sound() override;

	// gain x masterGain x the category's gain.
	float effectiveGain();

	// The source's sample offset while playing or paused, else -1.
	virtual int getCurrentSample();
	virtual void play(bool loop);
	virtual void pause();
	virtual void stop();
	// Reads the source state back and places a positional source at the first parent's position.
	void update(Step* step) override;

protected:
	OpenAL_Sound(OpenAL_Source* source, bool autoRelease, std::string category);
};
VESK_AUDIO_SECOND_NODE_END
