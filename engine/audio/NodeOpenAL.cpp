/*
 * Opens the default OpenAL device and a 44100 Hz context and keeps them in static members shared
 * by every NodeOpenAL. Each construction calls initOpenAL, which does nothing once inited or
 * silent. A failure sets silent, so no later call retries. closeOpenAL releases both and clears
 * inited, so the next start-up can open them again.
 */
#include "audio/NodeOpenAL.h"

#include "core/Log.h"

#include <AL/al.h>

ALCdevice* NodeOpenAL::device = nullptr;
ALCcontext* NodeOpenAL::context = nullptr;
bool NodeOpenAL::inited = false;
bool NodeOpenAL::silent = false;

NodeOpenAL::NodeOpenAL() { initOpenAL(); }

void NodeOpenAL::initOpenAL() {
	if (inited || silent) {
		return;
	}
	device = alcOpenDevice(nullptr);
	if (device == nullptr) {
		silent = true;
		Log::warn("No audio device could be opened; sound is off");
		return;
	}
	// Attribute list: one key-value pair, then the 0 that ends the list.
	const ALCint attributes[] = {ALC_FREQUENCY, 44100, 0};
	context = alcCreateContext(device, attributes);
	if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
		if (context != nullptr) {
			alcDestroyContext(context);
			context = nullptr;
		}
		alcCloseDevice(device);
		device = nullptr;
		silent = true;
		Log::warn("No audio context could be created on the audio device; sound is off");
		return;
	}
	alListener3f(AL_POSITION, 0.f, 0.f, 0.f);
	alListener3f(AL_VELOCITY, 0.f, 0.f, 0.f);
	// Facing -Z with +Y up, as the cameras do.
	const ALfloat orientation[] = {0.f, 0.f, -1.f, 0.f, 1.f, 0.f};
	alListenerfv(AL_ORIENTATION, orientation);
	inited = true;
}

void NodeOpenAL::closeOpenAL() {
	if (!inited) {
		return;
	}
	// A context is made not current before it is destroyed.
	alcMakeContextCurrent(nullptr);
	alcDestroyContext(context);
	alcCloseDevice(device);
	context = nullptr;
	device = nullptr;
	inited = false;
}
