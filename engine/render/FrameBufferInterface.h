#pragma once
// FrameBufferInterface: an off-screen render target, a GL framebuffer object with its list of
// channels (texture or renderbuffer attachments), all of one size. It is loaded as soon as it is
// built. Framebuffers are bound through one process-wide stack, so a pass binds its target and
// afterwards returns to whatever was bound before (the default framebuffer when the stack is
// empty). Depends on GLEW; the GL context must be current.

#include "core/NodeResource.h"
#include "render/FrameBufferChannel.h"

#include <deque>
#include <vector>

class FrameBufferInterface : public virtual NodeResource {
public:
	// The bound framebuffers, innermost last.
	static std::deque<GLuint> frameBufferStack;

	GLuint frameBufferId = 0;
	std::vector<FrameBufferChannel> frameBufferChannels;
	unsigned width;
	unsigned height;
	// Filters of the texture channels.
	GLenum magFilter = GL_LINEAR;
	GLenum minFilter = GL_LINEAR;

	// Copies the channels, stores the size and loads.
	FrameBufferInterface(std::vector<FrameBufferChannel> channels, unsigned width, unsigned height, bool autoRelease);
	~FrameBufferInterface() override;

	FrameBufferInterface(const FrameBufferInterface&) = delete;
	FrameBufferInterface& operator=(const FrameBufferInterface&) = delete;

	// Creates the framebuffer and its attachments; a loaded framebuffer keeps the ones it has.
	// Whatever was bound before stays bound.
	void load() override;
	// Deletes the framebuffer and its attachments and sets every id to 0; the stack is untouched.
	void unload() override;

	// Re-creates every attachment when the size changes; the same size does nothing.
	void resize(unsigned width, unsigned height);

	// Pushes this framebuffer on the stack and binds it for reading and drawing.
	void bindFramebuffer();
	// Removes the top of the stack (if any) and binds the new top, or 0 when it is empty.
	static void popFramebuffer();

	// The channel at channelIndex; std::out_of_range "invalid vector<T> subscript" past the end.
	FrameBufferChannel& channelAt(unsigned channelIndex);

	// A malloc'ed copy of a texture channel's pixels (bytesPerPixel x width x height bytes, bottom
	// row first), owned by the caller. A renderbuffer channel, or one without a GL object, cannot
	// be read back: the error is reported and the result is null.
	unsigned char* getPixelData(unsigned channelIndex);
};
