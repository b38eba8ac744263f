/*
 * Builds, checks and frees one off-screen framebuffer in whichever GL context is current. The
 * constructor allocates a colour texture and a depth-stencil renderbuffer of the same size and
 * attaches both. complete() asks the driver whether it accepts that pair. The destructor deletes
 * all three objects, so the same context must be current when it runs.
 */
#include "OffscreenTarget.h"

OffscreenTarget::OffscreenTarget(int width, int height) : width(width), height(height) {
	glGenTextures(1, &colour);
	glBindTexture(GL_TEXTURE_2D, colour);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	glGenRenderbuffers(1, &depth);
	glBindRenderbuffer(GL_RENDERBUFFER, depth);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
	glGenFramebuffers(1, &framebuffer);
	glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
	// Unbinding here keeps the new target from catching the drawing that follows its construction.
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

OffscreenTarget::~OffscreenTarget() {
	glDeleteFramebuffers(1, &framebuffer);
	glDeleteRenderbuffers(1, &depth);
	glDeleteTextures(1, &colour);
}

bool OffscreenTarget::complete() const {
	glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
	const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
	// Whatever was bound before, the default framebuffer is bound afterwards.
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	return ok;
}

std::vector<unsigned char> OffscreenTarget::read() const {
	std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	return pixels;
}
