// Framebuffers on a real GL context: the binding stack, construction and resizing, unloading,
// read-back of the colour texture, and textures copied from a framebuffer.

#include "ImageFixtures.h"
#include "core/EngineState.h"
#include "render/FBOTexture.h"
#include "render/StandardFrameBuffer.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

using fixtures::textureLevelParameter;

namespace {

// Starts at -1 so that a query which leaves the value unwritten shows up as an impossible binding
// rather than as framebuffer 0.
GLint binding(GLenum which) {
	GLint id = -1;
	glGetIntegerv(which, &id);
	return id;
}

// The read and the draw binding must always agree with the expected framebuffer.
void expectBound(GLuint id, const char* where) {
	// Both targets are queried because a binding made to only the read target or only the draw
	// target would pass one check and fail the other.
	EXPECT_EQ(binding(GL_READ_FRAMEBUFFER_BINDING), GLint(id)) << where;
	EXPECT_EQ(binding(GL_DRAW_FRAMEBUFFER_BINDING), GLint(id)) << where;
}

// Binding through the engine's stack means the status is checked on this framebuffer, and the pop
// then restores whatever was bound before, so each caller leaves the stack as it found it.
GLenum status(FrameBufferInterface& frameBuffer) {
	frameBuffer.bindFramebuffer();
	const GLenum result = glCheckFramebufferStatus(GL_FRAMEBUFFER);
	FrameBufferInterface::popFramebuffer();
	return result;
}

// Clears the whole framebuffer to one colour.
void clearTo(FrameBufferInterface& frameBuffer, const float colour[4]) {
	frameBuffer.bindFramebuffer();
	glViewport(0, 0, frameBuffer.width, frameBuffer.height);
	// In an unsigned-byte colour texture, components of exactly 0 or 1 read back as bytes 0 or
	// 255; for example, blue reads back as {0, 0, 255, 255}.
	glClearColor(colour[0], colour[1], colour[2], colour[3]);
	glClear(GL_COLOR_BUFFER_BIT);
	FrameBufferInterface::popFramebuffer();
}

// Writes one colour into the bottom row of the colour texture. (A scissored clear would do the
// same, but llvmpipe leaks a little on it, which the sanitizer build reports.)
void paintBottomRow(FrameBufferInterface& frameBuffer, GLenum format, const std::vector<unsigned char>& pixel) {
	// Builds width copies of the pixel. For example, width 3 with a 3-byte RGB pixel gives a
	// 9-byte row.
	std::vector<unsigned char> row;
	for (unsigned x = 0; x < frameBuffer.width; ++x) {
		row.insert(row.end(), pixel.begin(), pixel.end());
	}
	// Uploads straight into channel 0's texture instead of drawing, so no framebuffer binding is
	// touched; that texture stays bound to GL_TEXTURE_2D afterwards.
	glBindTexture(GL_TEXTURE_2D, frameBuffer.frameBufferChannels[0].id);
	// With an unpack alignment of 1, rows whose length is not a multiple of 4 (such as the 9-byte
	// RGB row) are taken from the vector with no padding between them.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	// Y offset 0 is the row that glReadPixels returns at y 0, which these tests call the bottom
	// row.
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frameBuffer.width, 1, format, GL_UNSIGNED_BYTE, row.data());
}

// The framebuffer's own bottom-left pixel, as GL reads it through the bound framebuffer.
std::vector<unsigned char> bottomLeftPixel(FrameBufferInterface& frameBuffer) {
	std::vector<unsigned char> pixel(4);
	frameBuffer.bindFramebuffer();
	// The getPixelData tests set the alignment back to 4 after this call, so the read-back is
	// checked under GL's default padding.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
	FrameBufferInterface::popFramebuffer();
	return pixel;
}

// Each component is exactly 0 or 1, so every channel reads back as exactly 0 or 255.
const float red[4] = {1, 0, 0, 1};
const float green[4] = {0, 1, 0, 1};
const float blue[4] = {0, 0, 1, 1};

class FrameBuffer : public testing::Test {
protected:
	void SetUp() override {
		// The binding stack is static and shared by every framebuffer. It is emptied and
		// framebuffer 0 is bound so that each test starts clean, even if an earlier test stopped
		// with binds still pushed.
		FrameBufferInterface::frameBufferStack.clear();
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
	}
	void TearDown() override {
		// Any bind left without its pop shows up here as a non-empty stack.
		EXPECT_TRUE(FrameBufferInterface::frameBufferStack.empty()) << "every bind is paired with a pop";
		expectNoGLError("test end");
	}
};

} // namespace

TEST_F(FrameBuffer, StandardFrameBufferIsCompleteAtTheWindowSize) {
	StandardFrameBuffer frameBuffer(false);
	EXPECT_TRUE(frameBuffer.loaded);
	EXPECT_EQ(frameBuffer.width, unsigned(GLEnvironment::width));
	EXPECT_EQ(frameBuffer.height, unsigned(GLEnvironment::height));
	EXPECT_EQ(frameBuffer.magFilter, GLenum(GL_LINEAR));
	EXPECT_EQ(frameBuffer.minFilter, GLenum(GL_LINEAR));
	// Index 0 is a colour texture and index 1 a depth renderbuffer; later tests rely on this when
	// they expect getPixelData(1) to be refused.
	ASSERT_EQ(frameBuffer.frameBufferChannels.size(), 2u);
	const FrameBufferChannel& colour = frameBuffer.frameBufferChannels[0];
	const FrameBufferChannel& depth = frameBuffer.frameBufferChannels[1];
	EXPECT_EQ(colour.kind, 0);
	EXPECT_EQ(colour.bytesPerPixel, 4u);
	EXPECT_EQ(colour.attachment, GLenum(GL_COLOR_ATTACHMENT0));
	EXPECT_EQ(depth.kind, 1);
	EXPECT_EQ(depth.attachment, GLenum(GL_DEPTH_ATTACHMENT));
	EXPECT_TRUE(glIsFramebuffer(frameBuffer.frameBufferId));
	EXPECT_TRUE(glIsTexture(colour.id));
	EXPECT_TRUE(glIsRenderbuffer(depth.id));
	EXPECT_EQ(textureLevelParameter(colour.id, 0, GL_TEXTURE_WIDTH), GLEnvironment::width);
	EXPECT_EQ(status(frameBuffer), GLenum(GL_FRAMEBUFFER_COMPLETE));
	// Construction builds and checks its objects without leaving its own framebuffer bound.
	expectBound(0, "after construction");
}

TEST_F(FrameBuffer, StandardFrameBufferTakesTheSizeOfTheWindowWhoseContextIsCurrent) {
	// A second window, not square, whose context is current while the engine window stays the
	// shared one: the framebuffer's objects belong to the current context, so does its size.
	GLFWwindow* other = glfwCreateWindow(96, 40, "second window", nullptr, GLEnvironment::window());
	ASSERT_NE(other, nullptr);
	// The engine window is still the environment's window, so the 96 by 40 size below can only
	// come from the window whose context is current.
	ASSERT_EQ(vesk::window, GLEnvironment::window());
	glfwMakeContextCurrent(other);
	{
		StandardFrameBuffer frameBuffer(false);
		EXPECT_EQ(frameBuffer.width, 96u);
		EXPECT_EQ(frameBuffer.height, 40u);
		EXPECT_EQ(textureLevelParameter(frameBuffer.frameBufferChannels[0].id, 0, GL_TEXTURE_HEIGHT), 40);
		EXPECT_EQ(status(frameBuffer), GLenum(GL_FRAMEBUFFER_COMPLETE));
	}
	expectNoGLError("on the second context");
	glfwMakeContextCurrent(GLEnvironment::window());
	glfwDestroyWindow(other);
}

TEST_F(FrameBuffer, StackRestoresTheOuterBindingForReadAndDraw) {
	StandardFrameBuffer a(false);
	StandardFrameBuffer b(false);
	StandardFrameBuffer c(false);
	// Popping with nothing pushed must leave 0 bound and the stack empty, without failing.
	FrameBufferInterface::popFramebuffer();
	expectBound(0, "pop on an empty stack");
	EXPECT_TRUE(FrameBufferInterface::frameBufferStack.empty());

	// Three deep, so that the entry below the top differs from the bottom one.
	a.bindFramebuffer();
	expectBound(a.frameBufferId, "bind A");
	b.bindFramebuffer();
	expectBound(b.frameBufferId, "bind B");
	c.bindFramebuffer();
	expectBound(c.frameBufferId, "bind C");
	// The stack holds the ids in bind order, with the first bind at the front.
	EXPECT_EQ(FrameBufferInterface::frameBufferStack,
	          (std::deque<GLuint>{a.frameBufferId, b.frameBufferId, c.frameBufferId}));
	// Each pop rebinds the entry that is now on top, so popping C leaves B bound rather than 0.
	FrameBufferInterface::popFramebuffer();
	expectBound(b.frameBufferId, "first pop");
	FrameBufferInterface::popFramebuffer();
	expectBound(a.frameBufferId, "second pop");
	FrameBufferInterface::popFramebuffer();
	expectBound(0, "third pop");
	FrameBufferInterface::popFramebuffer();
	expectBound(0, "pop past the bottom");
	EXPECT_TRUE(FrameBufferInterface::frameBufferStack.empty());
}

TEST_F(FrameBuffer, BuildingAndResizingInsideAPassKeepsThePassBound) {
	StandardFrameBuffer outer(false);
	outer.bindFramebuffer();
	{
		StandardFrameBuffer inner(false);
		// Building a framebuffer while another is bound must restore the outer binding afterwards.
		expectBound(outer.frameBufferId, "after building another");
		inner.resize(32, 16);
		expectBound(outer.frameBufferId, "after resizing another");
		EXPECT_EQ(status(inner), GLenum(GL_FRAMEBUFFER_COMPLETE));
	}
	// Neither building nor resizing leaves an entry on the stack. The pop below removes the outer
	// bind, so TearDown finds the stack empty.
	EXPECT_EQ(FrameBufferInterface::frameBufferStack, std::deque<GLuint>{outer.frameBufferId});
	FrameBufferInterface::popFramebuffer();
}

TEST_F(FrameBuffer, ResizeRebuildsOnlyForANewSize) {
	StandardFrameBuffer frameBuffer(false);
	// Fixing the size at 64 by 64 first makes the same-size call below independent of the window
	// size.
	frameBuffer.resize(64, 64);
	const GLuint fbo = frameBuffer.frameBufferId;
	const GLuint colour = frameBuffer.frameBufferChannels[0].id;
	const GLuint depth = frameBuffer.frameBufferChannels[1].id;

	frameBuffer.resize(64, 64);
	// A resize to the current size must keep every id, which means nothing was rebuilt.
	EXPECT_EQ(frameBuffer.frameBufferId, fbo);
	EXPECT_EQ(frameBuffer.frameBufferChannels[0].id, colour);
	EXPECT_EQ(frameBuffer.frameBufferChannels[1].id, depth);

	// A new size must give a colour texture of 40 by 24, and the depth renderbuffer must follow;
	// the renderbuffer is checked through GL_RENDERBUFFER_WIDTH.
	frameBuffer.resize(40, 24);
	EXPECT_EQ(frameBuffer.width, 40u);
	EXPECT_EQ(frameBuffer.height, 24u);
	const GLuint newColour = frameBuffer.frameBufferChannels[0].id;
	EXPECT_EQ(textureLevelParameter(newColour, 0, GL_TEXTURE_WIDTH), 40);
	EXPECT_EQ(textureLevelParameter(newColour, 0, GL_TEXTURE_HEIGHT), 24);
	GLint depthWidth = 0;
	glBindRenderbuffer(GL_RENDERBUFFER, frameBuffer.frameBufferChannels[1].id);
	glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &depthWidth);
	EXPECT_EQ(depthWidth, 40);
	EXPECT_EQ(status(frameBuffer), GLenum(GL_FRAMEBUFFER_COMPLETE));
}

TEST_F(FrameBuffer, UnloadZeroesEveryIdAndLoadingTwiceKeepsTheObjects) {
	StandardFrameBuffer frameBuffer(false);
	const GLuint fbo = frameBuffer.frameBufferId;
	const GLuint colour = frameBuffer.frameBufferChannels[0].id;
	// A second load of a loaded framebuffer must not replace (and so lose) its objects.
	frameBuffer.load();
	EXPECT_EQ(frameBuffer.frameBufferId, fbo);
	EXPECT_EQ(frameBuffer.frameBufferChannels[0].id, colour);

	// Unloading must delete the GL objects themselves, not just zero the fields; the remembered
	// ids are checked with glIsFramebuffer and glIsTexture.
	frameBuffer.unload();
	EXPECT_FALSE(frameBuffer.loaded);
	EXPECT_EQ(frameBuffer.frameBufferId, 0u);
	for (const FrameBufferChannel& channel : frameBuffer.frameBufferChannels) {
		EXPECT_EQ(channel.id, 0u);
	}
	EXPECT_FALSE(glIsFramebuffer(fbo));
	EXPECT_FALSE(glIsTexture(colour));

	// Loading again after an unload must produce a complete framebuffer.
	frameBuffer.load();
	EXPECT_TRUE(frameBuffer.loaded);
	EXPECT_EQ(status(frameBuffer), GLenum(GL_FRAMEBUFFER_COMPLETE));
}

TEST_F(FrameBuffer, ReadsTheColourTextureBackBottomRowFirst) {
	StandardFrameBuffer frameBuffer(false);
	// At 64 by 64 with 4 bytes per pixel, each row is 256 bytes and the whole image is 16384
	// bytes.
	frameBuffer.resize(64, 64);
	// The blue clear followed by a red bottom row makes the bottom row differ from every other
	// row, so the order of rows in the read-back is visible.
	clearTo(frameBuffer, blue);
	paintBottomRow(frameBuffer, GL_RGBA, {255, 0, 0, 255});
	// Confirms that GL itself sees the red bottom row before getPixelData is tested.
	ASSERT_EQ(bottomLeftPixel(frameBuffer), (std::vector<unsigned char>{255, 0, 0, 255}));
	// GL's default row padding must not matter to the read-back.
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	// The returned buffer belongs to the caller, who releases it with std::free, as done below.
	unsigned char* pixels = frameBuffer.getPixelData(0);
	ASSERT_NE(pixels, nullptr);
	const std::vector<unsigned char> all(pixels, pixels + 64 * 64 * 4);
	std::free(pixels);
	// The first 256 bytes must be the red row, so getPixelData returns the bottom row first.
	for (int x = 0; x < 64; ++x) {
		EXPECT_EQ(std::vector<unsigned char>(all.begin() + x * 4, all.begin() + x * 4 + 4),
		          (std::vector<unsigned char>{255, 0, 0, 255}))
		    << "bottom row, x " << x;
	}
	// 63 × 64 × 4 = 16128 is the start of the top row, which must still be blue.
	const size_t top = 63 * 64 * 4;
	EXPECT_EQ(std::vector<unsigned char>(all.begin() + top, all.begin() + top + 4),
	          (std::vector<unsigned char>{0, 0, 255, 255}));
}

TEST_F(FrameBuffer, ReadsBackRowsOfAnyLength) {
	// An RGB channel of width 3: nine bytes per row.
	FrameBufferInterface frameBuffer({{0, GL_RGB, 3, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGB, 0}}, 3, 2, false);
	EXPECT_EQ(status(frameBuffer), GLenum(GL_FRAMEBUFFER_COMPLETE));
	// After the red clear and the green bottom row, bytes 0–8 should be three green pixels and
	// bytes 9–17 three red pixels.
	clearTo(frameBuffer, red);
	paintBottomRow(frameBuffer, GL_RGB, {0, 255, 0});
	// With an alignment of 4, GL pads each 9-byte row to 12 bytes, giving 24 bytes in all. The 18
	// packed bytes expected below show that getPixelData does not carry that padding.
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	unsigned char* pixels = frameBuffer.getPixelData(0); // exactly 18 bytes: an overrun shows in the sanitizer build
	ASSERT_NE(pixels, nullptr);
	EXPECT_EQ(std::vector<unsigned char>(pixels, pixels + 18),
	          (std::vector<unsigned char>{0, 255, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0}));
	std::free(pixels);
}

TEST_F(FrameBuffer, RefusesToReadARenderbufferOrAMissingChannel) {
	StandardFrameBuffer frameBuffer(false);
	{
		LogCapture log;
		// Channel 1 is a renderbuffer, so the read is refused: it returns nullptr and logs an
		// error naming the channel index.
		EXPECT_EQ(frameBuffer.getPixelData(1), nullptr);
		EXPECT_TRUE(
		    log.hasError("Framebuffer channel 1 is not a loaded texture; its pixels cannot be read back"));
	}
	// Index 2 is past the two channels, so the channel lookup throws std::out_of_range; its
	// message is checked word for word.
	try {
		frameBuffer.getPixelData(2);
		ADD_FAILURE() << "channel 2 read";
	} catch (const std::out_of_range& e) {
		EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
	}
	// After the unload, channel 0's id is 0, so it is refused with the same error.
	frameBuffer.unload();
	LogCapture log;
	EXPECT_EQ(frameBuffer.getPixelData(0), nullptr);
	EXPECT_TRUE(log.hasError("Framebuffer channel 0 is not a loaded texture; its pixels cannot be read back"));
}

TEST_F(FrameBuffer, FBOTextureCopiesTheColourChannelAndRefreshes) {
	StandardFrameBuffer frameBuffer(false);
	frameBuffer.resize(64, 64);
	clearTo(frameBuffer, red);
	// Construction copies channel 0 at once, which is why width, height, byte count and data are
	// already set.
	FBOTexture texture(&frameBuffer);
	EXPECT_EQ(texture.frameBuffer, &frameBuffer);
	EXPECT_EQ(texture.channelIndex, 0u);
	EXPECT_FALSE(texture.useMipmaps);
	EXPECT_TRUE(texture.loaded);
	EXPECT_EQ(texture.width, 64);
	EXPECT_EQ(texture.height, 64);
	EXPECT_EQ(texture.channels, 4);
	// 64 × 64 × 4 = 16384.
	EXPECT_EQ(texture.numBytes, 16384);
	ASSERT_NE(texture.data, nullptr);
	EXPECT_EQ(texture.data[0], 255);
	// Byte 1 is the green component of the GL copy; it is 0 while the source is red.
	EXPECT_EQ(fixtures::readTexture(texture.textureId, 64, 64, 4)[1], 0);

	clearTo(frameBuffer, green);
	// After the green clear, refresh must update both the CPU bytes and the GL texture.
	texture.refresh();
	EXPECT_EQ(texture.data[0], 0);
	EXPECT_EQ(texture.data[1], 255);
	EXPECT_EQ(fixtures::readTexture(texture.textureId, 64, 64, 4)[1], 255);

	// A channel that cannot be read leaves the copy as it was.
	texture.channelIndex = 1;
	{
		LogCapture log;
		// Channel 1 cannot be read, so exactly one error is logged and the size and bytes of the
		// copy stay as they were.
		texture.refresh();
		EXPECT_EQ(log.count(Log::Level::Error), 1u);
	}
	EXPECT_EQ(texture.width, 64);
	EXPECT_EQ(texture.data[1], 255);
	texture.channelIndex = 7;
	// An index out of range is not caught by refresh; the std::out_of_range from the channel
	// lookup reaches the caller.
	EXPECT_THROW(texture.refresh(), std::out_of_range);
	expectNoGLError();
}
