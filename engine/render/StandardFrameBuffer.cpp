#include "render/StandardFrameBuffer.h"

#include <GLFW/glfw3.h>

namespace {
std::vector<FrameBufferChannel> standardChannels() {
	// The colour texel type only matters for the definition without pixels.
	return {
	    {FrameBufferChannel::Texture, GL_RGBA, 4, GL_COLOR_ATTACHMENT0, GL_BYTE, GL_RGBA, 0},
	    {FrameBufferChannel::RenderBuffer, GL_DEPTH_COMPONENT, 1, GL_DEPTH_ATTACHMENT, 0, GL_DEPTH_COMPONENT, 0},
	};
}

// The window whose context is current: the framebuffer's objects are made in that context, which
// need not be the engine window's.
unsigned windowDimension(bool wantWidth) {
	int w = 0, h = 0;
	if (GLFWwindow* current = glfwGetCurrentContext()) {
		glfwGetWindowSize(current, &w, &h);
	}
	const int value = wantWidth ? w : h;
	return value > 0 ? static_cast<unsigned>(value) : 0u;
}
} // namespace

StandardFrameBuffer::StandardFrameBuffer(bool autoRelease)
    : NodeResource(autoRelease),
      FrameBufferInterface(standardChannels(), windowDimension(true), windowDimension(false), autoRelease) {}
