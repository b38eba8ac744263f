// Textures decoded from image files and filled by code, on a real GL context: round trips of
// every channel count and odd row lengths, loading and unloading, mipmaps, and what a texture
// holds when its file cannot be decoded or its pixels have not arrived yet.

#include "ImageFixtures.h"
#include "render/ProgrammaticTexture.h"
#include "render/Texture.h"
#include "render/TextureSampler.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

using fixtures::readTexture;
using fixtures::textureLevelParameter;

namespace {

// Copies into a buffer from malloc, the kind setData takes over as the texture's pixels.
unsigned char* mallocCopy(const std::vector<unsigned char>& pixels) {
	auto* copy = static_cast<unsigned char*>(std::malloc(pixels.size()));
	std::memcpy(copy, pixels.data(), pixels.size());
	return copy;
}

} // namespace

TEST(TextureFile, DecodesAndUploadsEveryChannelCountUnsheared) {
	const struct {
		const char* name;
		int width, height, channels;
		GLenum format;
	} cases[] = {
	    {"grey 5x3", 5, 3, 1, GL_RED}, {"grey-alpha 3x3", 3, 3, 2, GL_RG}, {"rgb 3x2", 3, 2, 3, GL_RGB},
	    {"rgb 7x1", 7, 1, 3, GL_RGB},  {"rgba 2x2", 2, 2, 4, GL_RGBA},     {"rgba 5x4", 5, 4, 4, GL_RGBA},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		// The case name, spaces and all, becomes the file name.
		const std::string path = std::string("fixtures/") + c.name + ".png";
		const std::vector<unsigned char> pixels = fixtures::patternPixels(c.width, c.height, c.channels);
		ASSERT_TRUE(fixtures::writePng(path, c.width, c.height, c.channels, pixels));

		// The first flag keeps the decoded pixels in data, and the last one asks for mipmaps.
		Texture texture(path, true, false, false);
		// GL's default row padding, which tightly packed rows must not depend on.
		glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
		texture.load();
		EXPECT_TRUE(texture.loaded);
		EXPECT_EQ(texture.width, c.width);
		EXPECT_EQ(texture.height, c.height);
		EXPECT_EQ(texture.channels, c.channels);
		// For rgba 5x4: 20 pixels and 5 * 4 * 4 = 80 bytes.
		EXPECT_EQ(texture.numPixels, c.width * c.height);
		EXPECT_EQ(texture.numBytes, c.width * c.height * c.channels);
		ASSERT_NE(texture.data, nullptr);
		// Decoded top row first, exactly as written.
		EXPECT_EQ(std::vector<unsigned char>(texture.data, texture.data + texture.numBytes), pixels);

		ASSERT_NE(texture.textureId, 0u);
		// The channel count picks the format: 1 gives GL_RED, 2 GL_RG, 3 GL_RGB and 4 GL_RGBA.
		EXPECT_EQ(textureLevelParameter(texture.textureId, 0, GL_TEXTURE_INTERNAL_FORMAT), GLint(c.format));
		EXPECT_EQ(textureLevelParameter(texture.textureId, 0, GL_TEXTURE_WIDTH), c.width);
		EXPECT_EQ(textureLevelParameter(texture.textureId, 0, GL_TEXTURE_HEIGHT), c.height);
		// A 7x1 RGB row is 21 bytes, not a multiple of 4, so the readback matches only if the
		// upload ignores the row padding set above.
		EXPECT_EQ(readTexture(texture.textureId, c.width, c.height, c.channels), pixels);
		expectNoGLError(c.name);
	}
}

TEST(TextureFile, DecodesJpeg) {
	fixtures::writeBytes("fixtures/colour.jpg", fixtures::colourJpeg());
	Texture texture("fixtures/colour.jpg", true, false, false);
	texture.load();
	EXPECT_EQ(texture.channels, 3);
	EXPECT_EQ(texture.width, 8);
	// The fixture is an 8x8 picture of one colour, so every third byte should carry the same
	// channel value.
	EXPECT_EQ(texture.height, 8);
	const std::vector<unsigned char> back = readTexture(texture.textureId, 8, 8, 3);
	const unsigned char colour[3] = {200, 40, 90};
	for (size_t i = 0; i < back.size(); ++i) {
		ASSERT_NEAR(back[i], colour[i % 3], 4) << "byte " << i; // lossy compression
	}
}

TEST(TextureFile, LoadsOnceAndUnloadsOnce) {
	ASSERT_TRUE(fixtures::writePng("fixtures/once.png", 2, 2, 4, fixtures::patternPixels(2, 2, 4)));
	Texture texture("fixtures/once.png", true, false, false);
	LogCapture log;
	// Unload before any load changes nothing and logs nothing.
	texture.unload();
	EXPECT_FALSE(texture.loaded);
	EXPECT_TRUE(log.entries.empty()) << "unloading an unloaded texture does nothing";

	texture.load();
	const GLuint id = texture.textureId;
	// Guarded by loaded, so the id stays the same.
	texture.load();
	EXPECT_EQ(texture.textureId, id) << "a second load creates no second texture";

	texture.unload();
	EXPECT_EQ(texture.textureId, 0u);
	EXPECT_FALSE(texture.loaded);
	EXPECT_FALSE(glIsTexture(id));
	// Exactly one info line, naming the file.
	EXPECT_EQ(log.texts(Log::Level::Info), std::vector<std::string>{"Unloading texture: fixtures/once.png"});
	expectNoGLError();
}

TEST(TextureFile, KeepsPixelsOnlyWhenAskedAndReloadsFromThem) {
	const std::vector<unsigned char> pixels = fixtures::patternPixels(3, 2, 3);
	ASSERT_TRUE(fixtures::writePng("fixtures/kept.png", 3, 2, 3, pixels));
	// Without the keep flag, data is null after upload, yet the GL texture still holds the pixels.
	Texture dropped("fixtures/kept.png", false, false, false);
	dropped.load();
	EXPECT_EQ(dropped.data, nullptr);
	EXPECT_EQ(readTexture(dropped.textureId, 3, 2, 3), pixels);

	Texture kept("fixtures/kept.png", true, false, false);
	kept.load();
	ASSERT_NE(kept.data, nullptr);
	kept.unload();
	EXPECT_NE(kept.data, nullptr) << "unload keeps the pixels";
	// The file is gone: the next load must upload what is in memory.
	std::filesystem::remove("fixtures/kept.png");
	LogCapture log;
	// The file is removed, so an error-free load shows the upload came from the kept data.
	kept.load();
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	EXPECT_EQ(readTexture(kept.textureId, 3, 2, 3), pixels);
}

TEST(TextureFile, BuildsMipmapsOnlyWhenAsked) {
	ASSERT_TRUE(fixtures::writePng("fixtures/mip.png", 4, 4, 4, fixtures::patternPixels(4, 4, 4)));
	for (bool useMipmaps : {false, true}) {
		Texture texture("fixtures/mip.png", false, false, useMipmaps);
		texture.load();
		// Level 2 of a 4x4 texture is 1x1 when mipmaps are built, and an empty level reads width
		// 0.
		EXPECT_EQ(textureLevelParameter(texture.textureId, 2, GL_TEXTURE_WIDTH), useMipmaps ? 1 : 0) << useMipmaps;
	}
	expectNoGLError();
}

TEST(TextureFile, BufferDataRefreshesThePixelsInPlace) {
	ASSERT_TRUE(fixtures::writePng("fixtures/refresh.png", 3, 1, 3, fixtures::patternPixels(3, 1, 3)));
	Texture texture("fixtures/refresh.png", true, false, false);
	texture.load();
	const GLuint id = texture.textureId;
	// Every byte is set to 99, and bufferData must upload it into the same texture id.
	std::memset(texture.data, 99, texture.numBytes);
	texture.bufferData();
	EXPECT_EQ(texture.textureId, id);
	EXPECT_EQ(readTexture(id, 3, 1, 3), std::vector<unsigned char>(9, 99));
	expectNoGLError();
}

TEST(TextureFile, UndecodableFileIsNamedAndLeavesAnEmptyTexture) {
	fixtures::writeBytes("fixtures/garbage.png", "this is not a picture at all");
	fixtures::writeBytes("fixtures/empty.png", "");
	// A directory with an image's name, so the path exists but cannot be decoded.
	std::filesystem::create_directories("fixtures/folder.png");
	const struct {
		std::string path;
		const char* reason;
	} cases[] = {
	    {"fixtures/missing.png", "the file does not exist"},
	    // Longer than the system allows: its own reason, not a missing file.
	    {"fixtures/" + std::string(5000, 'a') + ".png", "File name too long"},
	    {"fixtures/folder.png", "it is not a regular file"},
	    {"fixtures/garbage.png", "unknown image type"},
	    {"fixtures/empty.png", "unknown image type"},
	};
	for (const auto& c : cases) {
		const std::string& path = c.path;
		// Trimmed to 40 characters, because one path is over 5000 characters long.
		SCOPED_TRACE(path.substr(0, 40));
		Texture texture(path, true, false, false);
		LogCapture log;
		EXPECT_NO_THROW(texture.load());
		// Exactly one error per file: the fixed prefix, the path, then the case's reason.
		EXPECT_EQ(log.texts(Log::Level::Error),
		          std::vector<std::string>{"Texture \"" + path + "\" could not be decoded: " + c.reason});

		// The texture still counts as loaded, with a GL texture whose level 0 has width 0.
		EXPECT_TRUE(texture.loaded);
		EXPECT_EQ(texture.data, nullptr);
		EXPECT_EQ(texture.width + texture.height + texture.channels + texture.numBytes, 0);
		ASSERT_NE(texture.textureId, 0u);
		EXPECT_EQ(textureLevelParameter(texture.textureId, 0, GL_TEXTURE_WIDTH), 0);
		expectNoGLError(path.c_str());
	}
}

// The driver's limit is checked before the upload, which would fail and leave a texture of no
// size with nothing said; the picture is not even decoded.
TEST(TextureFile, PictureLargerThanTheDriverTakesIsReportedAndLeftEmpty) {
	GLint maxSide = 0;
	// The driver's side limit, which sets the widths of the cases below.
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
	ASSERT_GT(maxSide, 0);
	const struct {
		const char* path;
		int width, height;
		bool fits;
	} cases[] = {
	    {"fixtures/widest.png", maxSide, 1, true},
	    {"fixtures/too-wide.png", maxSide + 1, 1, false},
	    {"fixtures/too-tall.png", 2, maxSide + 1, false},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.path);
		ASSERT_TRUE(
		    fixtures::writePng(c.path, c.width, c.height, 1, std::vector<unsigned char>(c.width * c.height, 7)));
		Texture texture(c.path, true, false, false);
		LogCapture log;
		texture.load();
		EXPECT_TRUE(texture.loaded);
		ASSERT_NE(texture.textureId, 0u);
		if (c.fits) {
			EXPECT_TRUE(log.texts(Log::Level::Error).empty());
			EXPECT_EQ(textureLevelParameter(texture.textureId, 0, GL_TEXTURE_WIDTH), c.width);
			EXPECT_EQ(texture.width, c.width);
		} else {
			// Same message as the decoder tests, with the path added in front.
			EXPECT_EQ(log.texts(Log::Level::Error),
			          std::vector<std::string>{std::string("Texture \"") + c.path + "\" is " + std::to_string(c.width) +
			                                   " x " + std::to_string(c.height) + " pixels, more than the " +
			                                   std::to_string(maxSide) +
			                                   " a side that the graphics driver takes; it is left empty"});
			EXPECT_EQ(textureLevelParameter(texture.textureId, 0, GL_TEXTURE_WIDTH), 0);
			EXPECT_EQ(texture.width + texture.height + texture.channels + texture.numBytes, 0);
			EXPECT_EQ(texture.data, nullptr);
		}
		expectNoGLError(c.path);
	}
}

TEST(ProgrammaticTexture, HoldsAnEmptyTextureUntilItsPixelsArrive) {
	ProgrammaticTexture texture(false);
	// With no pixels, load still creates a texture, of size 0.
	EXPECT_NO_THROW(texture.load());
	EXPECT_TRUE(texture.loaded);
	ASSERT_NE(texture.textureId, 0u);
	EXPECT_EQ(textureLevelParameter(texture.textureId, 0, GL_TEXTURE_WIDTH), 0);
	EXPECT_EQ(textureLevelParameter(texture.textureId, 0, GL_TEXTURE_HEIGHT), 0);
	expectNoGLError();

	const std::vector<unsigned char> pixels = fixtures::patternPixels(3, 2, 3);
	// Sizes are set and updateSizes is called before setData, in this order in each test here.
	texture.width = 3;
	texture.height = 2;
	texture.channels = 3;
	texture.updateSizes();
	// The texture is already loaded, so setData uploads the pixels to it at once.
	texture.setData(mallocCopy(pixels));
	EXPECT_TRUE(texture.loaded);
	EXPECT_EQ(textureLevelParameter(texture.textureId, 0, GL_TEXTURE_WIDTH), 3);
	EXPECT_EQ(readTexture(texture.textureId, 3, 2, 3), pixels);
	expectNoGLError();
}

// Each replaced buffer is freed (the sanitizer build reports a leak otherwise) and the new pixels
// are what the GL texture shows.
TEST(ProgrammaticTexture, SetDataReplacesAndFreesTheFormerPixels) {
	ProgrammaticTexture texture(false);
	texture.width = 2;
	texture.height = 1;
	texture.channels = 1;
	texture.updateSizes();
	for (unsigned char value : {10, 20, 30}) {
		// A fresh buffer each round, so each earlier one must be freed when it is replaced.
		unsigned char* pixels = mallocCopy({value, value});
		texture.setData(pixels);
		// The texture keeps the very buffer it was handed.
		EXPECT_EQ(texture.data, pixels);
		EXPECT_EQ(readTexture(texture.textureId, 2, 1, 1), (std::vector<unsigned char>{value, value}));
	}
	// Handing over the buffer it already owns keeps it.
	texture.setData(texture.data);
	// The owned buffer survives, and the texture still shows 30.
	EXPECT_EQ(readTexture(texture.textureId, 2, 1, 1), (std::vector<unsigned char>{30, 30}));
	expectNoGLError();
}

TEST(ProgrammaticTexture, RefusesChannelCountsOutsideOneToFour) {
	// Counts just outside 1 to 4 on each side.
	for (int channels : {0, 5}) {
		ProgrammaticTexture texture(false);
		texture.width = 1;
		texture.height = 1;
		texture.channels = channels;
		texture.updateSizes();
		try {
			// setData throws before anything is uploaded, so reaching the next line means a wrong
			// channel count was accepted.
			texture.setData(static_cast<unsigned char*>(std::calloc(8, 1)));
			ADD_FAILURE() << channels << " channels uploaded";
		} catch (const std::runtime_error& e) {
			EXPECT_STREQ(e.what(), "Invalid number of image channels");
		}
	}
	expectNoGLError();
}

TEST(TextureSampler, UnloadingOneSamplerUnloadsTheSharedTexture) {
	// Both samplers share this one texture.
	auto* texture = new ProgrammaticTexture(false);
	TextureSampler first(texture, 0.f, 0.f, 1.f, 1.f);
	{
		TextureSampler second(texture, 0.f, 0.f, 1.f, 1.f);
		first.load();
		second.load();
		const GLuint id = texture->textureId;
		ASSERT_NE(id, 0u);
		// Loading an already loaded sampler again creates no second texture.
		second.load();
		EXPECT_EQ(texture->textureId, id) << "the texture's own flag stops a second texture";

		// Unloading through one sampler unloads the shared texture, while the other sampler still
		// reports loaded.
		second.unload();
		EXPECT_FALSE(second.loaded);
		EXPECT_TRUE(first.loaded);
		EXPECT_FALSE(texture->loaded) << "unloaded for both holders";
		// first.loaded is still set, yet this load brings the texture back.
		first.load();
		EXPECT_TRUE(texture->loaded);
		EXPECT_NE(texture->textureId, 0u);
	}
	// Each sampler holds one reference, so with only first left the count is 1.
	EXPECT_EQ(texture->referenceCount, 1);
	expectNoGLError();
}
