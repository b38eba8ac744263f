#pragma once
// AssetAudio: the asset type "audio": a sound of a file under "assets/audio/", played from one
// buffer or streamed in chunks, positional or not, in a gain category. An entry without "src"
// gets the built-in sound. Building the first sound of the process opens the OpenAL device.
// Depends on content/Asset, audio/OpenAL_SoundSimple and audio/OpenAL_SoundStream.

#include "content/Asset.h"

class OpenAL_Sound;

class AssetAudio : public Asset {
public:
	// The built-in sound that stands in when an entry names none.
	static constexpr const char* substitutePath = "assets/engine basics/SCENE.ogg";
	// How a streamed sound is fed to OpenAL: samples per chunk, and chunks queued at once.
	static constexpr int streamSamplesPerBuffer = 4410;
	static constexpr int streamBuffers = 4;

	// Owned; an OpenAL_SoundStream when the entry's "stream" is true, else an OpenAL_SoundSimple.
	OpenAL_Sound* sound;

	// Members: "src" (default "NO_AUDIO"), "stream" (false), "positional" (false), "category"
	// ("other").
	AssetAudio(Json::Value json, Scenario* scenario);
	~AssetAudio() override;

	static AssetAudio* create(Json::Value json, Scenario* scenario);

	void load() override;
	void unload() override;
};
