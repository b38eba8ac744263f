#pragma once
// FrameBufferChannel: one attachment of a framebuffer, a texture or a renderbuffer of the
// framebuffer's size. A plain record of seven 32-bit fields; FrameBufferInterface creates and
// deletes the GL object named by id.

#include <GL/glew.h>

struct FrameBufferChannel {
	// Attachment kinds; any other value creates no GL object.
	static constexpr int Texture = 0;
	static constexpr int RenderBuffer = 1;

	int kind;
	// Internal format of the texture or renderbuffer; also the pixel format of a texture read-back.
	GLenum internalFormat;
	// Size of one pixel when the channel is read back.
	unsigned bytesPerPixel;
	// Attachment point, such as GL_COLOR_ATTACHMENT0.
	GLenum attachment;
	// Texel type and pixel format given when the texture is defined.
	GLenum type;
	GLenum format;
	// The GL texture or renderbuffer name; 0 while unloaded.
	GLuint id;
};
