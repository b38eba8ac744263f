/*
 * Copies one framebuffer channel's pixels into a programmatic texture, once at construction and
 * again on each refresh, taking the framebuffer's current width and height and the channel's bytes
 * per pixel.
 */
#include "render/FBOTexture.h"

#include "render/FrameBufferInterface.h"

FBOTexture::FBOTexture(FrameBufferInterface* frameBuffer)
    : NodeResource(true), ProgrammaticTexture(false), frameBuffer(frameBuffer) {
	refresh();
}

void FBOTexture::refresh() {
	const FrameBufferChannel& channel = frameBuffer->channelAt(channelIndex);
	unsigned char* pixels = frameBuffer->getPixelData(channelIndex);
	// A channel that cannot be read back returns before the size or data change.
	if (pixels == nullptr) {
		return;
	}
	width = static_cast<int>(frameBuffer->width);
	height = static_cast<int>(frameBuffer->height);
	channels = static_cast<int>(channel.bytesPerPixel);
	updateSizes();
	// setData frees the previous copy.
	setData(pixels);
}
