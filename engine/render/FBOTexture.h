#pragma once
// FBOTexture: a texture holding a copy of one channel of a framebuffer (by default its first,
// the colour texture), taken at construction and again at every refresh. No mipmaps.

#include "render/ProgrammaticTexture.h"

class FrameBufferInterface;

class FBOTexture : public ProgrammaticTexture {
public:
	// The framebuffer copied from; not counted.
	FrameBufferInterface* frameBuffer;
	unsigned channelIndex = 0;

	explicit FBOTexture(FrameBufferInterface* frameBuffer);

	// Copies the channel's pixels into the texture and re-creates its GL texture. An index past
	// the end throws std::out_of_range; a channel that cannot be read back leaves the texture as it
	// was.
	void refresh();
};
