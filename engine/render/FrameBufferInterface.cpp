/*
 * Creates and destroys a GL framebuffer with its attachments, and keeps one bind stack shared by
 * every instance. Construction loads at once. load binds the new framebuffer through the stack so
 * that each attachment lands on it, then pops to return to the earlier binding. unload deletes
 * every object, which lets resize rebuild at the new size by unload then load. getPixelData reads
 * a texture channel back at the stored width and height.
 */
#include "render/FrameBufferInterface.h"

#include "core/Log.h"
#include "render/GLStateRecord.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

// Shared by all instances, so an inner binding that pops brings back the binding of the outer one.
std::deque<GLuint> FrameBufferInterface::frameBufferStack;

namespace {
// Setting both targets points draws and read-backs at the same framebuffer.
void bindForReadAndDraw(GLuint frameBufferId) {
	glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBufferId);
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBufferId);
}
} // namespace

FrameBufferInterface::FrameBufferInterface(std::vector<FrameBufferChannel> channels, unsigned width,
                                           unsigned height, bool autoRelease)
    : NodeResource(autoRelease), frameBufferChannels(std::move(channels)), width(width), height(height) {
	// Qualified call: during construction a virtual call reaches only this class's load anyway.
	FrameBufferInterface::load();
}

FrameBufferInterface::~FrameBufferInterface() { FrameBufferInterface::unload(); }

void FrameBufferInterface::load() {
	// Creating a second set of objects would lose the first.
	if (loaded) {
		return;
	}
	glGenFramebuffers(1, &frameBufferId);
	// The attach calls below act on whatever is bound at GL_FRAMEBUFFER, so the new framebuffer is
	// bound first; popFramebuffer at the end undoes this push.
	bindFramebuffer();
	const GLsizei w = static_cast<GLsizei>(width);
	const GLsizei h = static_cast<GLsizei>(height);
	for (FrameBufferChannel& channel : frameBufferChannels) {
		if (channel.kind == FrameBufferChannel::Texture) {
			glGenTextures(1, &channel.id);
			// Goes through the record so that a pass's record of the texture on the active unit
			// stays true; the texture is left bound there.
			GLStateRecord::bindTexture2D(channel.id);
			// Null data allocates storage only; the contents are undefined until something renders
			// into them.
			glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(channel.internalFormat), w, h, 0, channel.format,
			             channel.type, nullptr);
			// The filters are read only here, so changing magFilter or minFilter takes effect at
			// the next load, for example through resize.
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
			glFramebufferTexture2D(GL_FRAMEBUFFER, channel.attachment, GL_TEXTURE_2D, channel.id, 0);
		} else if (channel.kind == FrameBufferChannel::RenderBuffer) {
			glGenRenderbuffers(1, &channel.id);
			glBindRenderbuffer(GL_RENDERBUFFER, channel.id);
			// A renderbuffer takes only the internal format; format and type are not used.
			glRenderbufferStorage(GL_RENDERBUFFER, channel.internalFormat, w, h);
			glFramebufferRenderbuffer(GL_FRAMEBUFFER, channel.attachment, GL_RENDERBUFFER, channel.id);
		}
	}
	// Restores the earlier binding: a stack of [5] becomes [5, id] and pops back to 5, and an
	// empty stack ends bound to 0.
	popFramebuffer();
	NodeResource::load();
}

void FrameBufferInterface::unload() {
	// An id of 0 means nothing was created or it was already deleted, so a second unload deletes
	// no framebuffer.
	if (frameBufferId != 0) {
		glDeleteFramebuffers(1, &frameBufferId);
		frameBufferId = 0;
	}
	for (FrameBufferChannel& channel : frameBufferChannels) {
		if (channel.kind == FrameBufferChannel::Texture) {
			// Called before the name is freed, so a later texture given the same name is not taken
			// for one already bound.
			GLStateRecord::textureDeleted(channel.id);
			glDeleteTextures(1, &channel.id);
			channel.id = 0;
		} else if (channel.kind == FrameBufferChannel::RenderBuffer) {
			glDeleteRenderbuffers(1, &channel.id);
			channel.id = 0;
		}
	}
	NodeResource::unload();
}

void FrameBufferInterface::resize(unsigned newWidth, unsigned newHeight) {
	if (newWidth == width && newHeight == height) {
		return;
	}
	// Stored before load runs, so the new objects get the new size; the old attachments' contents
	// are lost.
	width = newWidth;
	height = newHeight;
	unload();
	load();
}

void FrameBufferInterface::bindFramebuffer() {
	// Pushed before binding; every push needs a matching popFramebuffer.
	frameBufferStack.push_back(frameBufferId);
	bindForReadAndDraw(frameBufferId);
}

void FrameBufferInterface::popFramebuffer() {
	// An unmatched pop leaves the stack empty and rebinds the default framebuffer instead of
	// failing.
	if (!frameBufferStack.empty()) {
		frameBufferStack.pop_back();
	}
	// A stack of [3, 7] pops to [3] and binds 3; a second pop leaves it empty and binds 0.
	bindForReadAndDraw(frameBufferStack.empty() ? 0 : frameBufferStack.back());
}

FrameBufferChannel& FrameBufferInterface::channelAt(unsigned channelIndex) {
	if (channelIndex >= frameBufferChannels.size()) {
		throw std::out_of_range("invalid vector<T> subscript");
	}
	return frameBufferChannels[channelIndex];
}

unsigned char* FrameBufferInterface::getPixelData(unsigned channelIndex) {
	const FrameBufferChannel& channel = channelAt(channelIndex);
	if (channel.kind != FrameBufferChannel::Texture || channel.id == 0) {
		// Binding id 0 or a renderbuffer name as a texture would read an unrelated texture.
		Log::error("Framebuffer channel " + std::to_string(channelIndex) +
		           " is not a loaded texture; its pixels cannot be read back");
		return nullptr;
	}
	// Cast to size_t first so the product is computed in size_t: 4 bytes per pixel at 640 x 480
	// gives 1,228,800 bytes.
	auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(channel.bytesPerPixel) * width * height));
	// A failed allocation returns null without logging, unlike the channel check above.
	if (pixels == nullptr) {
		return nullptr;
	}
	GLStateRecord::bindTexture2D(channel.id);
	// Rows packed with no padding to match the buffer size; a 5-pixel row of 3 bytes each is 15
	// bytes, which the default alignment of 4 would pad to 16.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, 0, channel.internalFormat, GL_UNSIGNED_BYTE, pixels);
	return pixels;
}
