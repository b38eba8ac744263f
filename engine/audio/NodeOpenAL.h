#pragma once
// NodeOpenAL: the part every audio object shares. Its constructor opens the process-wide OpenAL
// device and context the first time an audio object is made; they stay open until the engine
// shuts down. Without a usable device the engine warns once and runs silent: OpenAL calls without
// a current context do nothing, so every audio object keeps its ids at 0 and stays safe to use.
// Depends on OpenAL and the log functions.

#include "core/Node.h"

#include <AL/alc.h>

// Audio classes take NodeOpenAL as a virtual base beside the other Node interfaces, so they carry
// a second, unused Node part on purpose; the compiler's note about that base being ambiguous is
// expected and silenced around their definitions with this pair of macros.
#define VESK_AUDIO_SECOND_NODE_BEGIN                                                                                   \
	_Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winaccessible-base\"")
#define VESK_AUDIO_SECOND_NODE_END _Pragma("GCC diagnostic pop")

class NodeOpenAL : public Node {
public:
	// The default output device, opened by initOpenAL; null when there is none.
	static ALCdevice* device;
	// The context created on it and made current; null when there is none.
	static ALCcontext* context;
	// Device and context exist.
	static bool inited;
	// Opening them failed and the warning has been given: the engine runs silent.
	static bool silent;

	NodeOpenAL();

	// Opens the device and context and places the listener, once per process.
	static void initOpenAL();
	// Makes the context not current, destroys it and closes the device; a later audio object
	// opens them again.
	static void closeOpenAL();
};
