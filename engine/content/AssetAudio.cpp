/*
 * Builds one sound from an "audio" entry at construction and owns it. load and unload pass through
 * to the sound by way of loadHeld and unloadHeld, and deleting the asset deletes the sound.
 */
#include "content/AssetAudio.h"

#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_SoundStream.h"

AssetAudio::AssetAudio(Json::Value json, Scenario* scenario) : Asset(json, scenario) {
	// An entry without a usable "src" plays substitutePath.
	const std::string path = readSrcPath(json, "NO_AUDIO", "assets/audio/",
	                                     "Loaded audio without a src: SCENE substitution in effect.", substitutePath);
	const bool stream = readBool(json, "stream", false);
	const bool positional = readBool(json, "positional", false);
	const std::string category = readString(json, "category", "other");
	if (stream) {
		// Every streamed asset uses the same chunk size and ring size, and like the simple sound
		// below it is built without autoRelease, so only this asset's delete frees it.
		sound = new OpenAL_SoundStream(path.c_str(), positional, streamSamplesPerBuffer, streamBuffers, category);
	} else {
		sound = new OpenAL_SoundSimple(path.c_str(), positional, false, category);
	}
}

AssetAudio::~AssetAudio() {
	delete sound;
}

AssetAudio* AssetAudio::create(Json::Value json, Scenario* scenario) {
	return new AssetAudio(std::move(json), scenario);
}

void AssetAudio::load() {
	loadHeld(sound);
}

void AssetAudio::unload() {
	unloadHeld(sound);
}
