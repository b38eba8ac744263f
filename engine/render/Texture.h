#pragma once
// Texture: a two-dimensional GL texture together with the 8-bit pixels it was made from. The
// pixels come from an image file decoded with stb_image here; subclasses take them from code or
// from a framebuffer. Rows are tightly packed (width x channels bytes), channels interleaved
// R, G, B, A; decoded pixels start with the image's top row, pixels read back from GL with its
// bottom row. A texture can write its pixels to an uncompressed TGA file under "data/images/".
// Depends on GLEW (the GL context must be current for load and unload), stb_image and
// stb_image_write.

#include "core/NodeResource.h"

#include <GL/glew.h>

#include <string>
#include <vector>

class Texture : public virtual NodeResource {
public:
	// Path of the image file as given (empty for textures filled by code).
	std::string src;
	int width = 0;
	int height = 0;
	// Bytes per pixel, 1 to 4.
	int channels = 0;
	int numPixels = 0;
	int numBytes = 0;
	// 0 while no GL texture exists.
	GLuint textureId = 0;
	// Keep the pixels in memory after they are uploaded.
	bool storeData;
	// The pixels, or null; allocated with malloc and released with free. The texture owns them.
	unsigned char* data = nullptr;
	// Build mipmaps after every upload.
	bool useMipmaps;

	Texture(std::string src, bool storeData, bool autoRelease, bool useMipmaps);
	~Texture() override;

	Texture(const Texture&) = delete;
	Texture& operator=(const Texture&) = delete;

	// Refreshes the pixels of the existing GL texture (same size) from data.
	virtual void bufferData();
	// Defines the bound GL texture's level 0 from the size, channels and data (data may be null).
	virtual void bufferDataFirst();
	// Decodes src into data; a file that cannot be decoded, or holds a picture larger than the
	// current GL context takes, is reported and leaves the texture empty.
	virtual void loadImageData();
	// Frees data.
	virtual void unloadImageData();
	// Writes the pixels to "data/images/" + filename as uncompressed TGA, whole or not at all.
	// rowsBottomUp says that data starts with the image's bottom row (pixels read back from GL).
	// Whether the file was written.
	virtual bool saveImageData(const std::string& filename, bool rowsBottomUp);
	// Creates the GL texture and defines it (bufferDataFirst).
	virtual void genTextures();

	void load() override;
	void unload() override;

	// The GL pixel format of a channel count (GL_RED, GL_RG, GL_RGB, GL_RGBA); throws
	// std::runtime_error "Invalid number of image channels" for anything else.
	static GLenum formatForChannels(int channels);

	// Recomputes numPixels and numBytes from width, height and channels.
	void updateSizes();

	// Decodes the bytes of an image file into tightly packed 8-bit pixels, top row first, with the
	// file's own channel count. A picture wider or taller than maxSide (0: any size) is refused,
	// before decoding when its header tells the size. Returns the pixels (allocated with malloc),
	// or null and, in problem, what follows the texture's name in a report.
	static unsigned char* decodeImage(std::vector<unsigned char> bytes, int maxSide, int& width, int& height,
	                                  int& channels, std::string& problem);

	// Nothing has been put in yet (no size and no channel count): uploads as a 0 x 0 texture.
	bool isEmpty() const;

	// The sampling parameters a mesh draw set on this texture, while the GL state record (see
	// render/GLStateRecord.h) vouches that nothing else has set any since: true when they are the
	// ones given, so that the draw may skip setting them again.
	bool hasSampling(GLenum wrap, GLenum mag, GLenum min) const;
	void recordSampling(GLenum wrap, GLenum mag, GLenum min);
	void forgetSampling();

private:
	GLenum samplingWrap = 0;
	GLenum samplingMag = 0;
	GLenum samplingMin = 0;
	// The record's epoch when the parameters were set; 0: none recorded.
	unsigned samplingEpoch = 0;
};
