#include "render/Texture.h"

#include "core/Log.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

// The one place that holds the image decoder and writer.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

Texture::Texture(std::string src, bool storeData, bool autoRelease, bool useMipmaps)
    : NodeResource(autoRelease), src(std::move(src)), storeData(storeData), useMipmaps(useMipmaps) {
	name = "Texture " + this->src;
}

Texture::~Texture() {
	Texture::unload();
	std::free(data);
	data = nullptr;
}

GLenum Texture::formatForChannels(int channels) {
	switch (channels) {
	case 1:
		return GL_RED;
	case 2:
		return GL_RG;
	case 3:
		return GL_RGB;
	case 4:
		return GL_RGBA;
	default:
		throw std::runtime_error("Invalid number of image channels");
	}
}

void Texture::updateSizes() {
	numPixels = width * height;
	numBytes = numPixels * channels;
}

bool Texture::isEmpty() const { return width == 0 && height == 0 && channels == 0; }

void Texture::load() {
	if (!loaded) {
		if (data == nullptr) {
			loadImageData();
		}
		genTextures();
		if (!storeData) {
			unloadImageData();
		}
	}
	NodeResource::load();
}

void Texture::unload() {
	if (loaded) {
		Log::info("Unloading texture: " + src);
		glDeleteTextures(1, &textureId);
		textureId = 0;
	}
	NodeResource::unload();
}

void Texture::loadImageData() {
	unloadImageData();
	stbi_set_flip_vertically_on_load(0);
	int w = 0, h = 0, c = 0;
	data = stbi_load(src.c_str(), &w, &h, &c, 0);
	if (data == nullptr) {
		// Left empty: the texture still loads, as a 0 x 0 texture, and the file is named.
		w = h = c = 0;
		const char* reason = stbi_failure_reason();
		Log::error("Texture \"" + src + "\" could not be decoded: " + (reason != nullptr ? reason : "unknown reason"));
	}
	width = w;
	height = h;
	channels = c;
	updateSizes();
}

void Texture::unloadImageData() {
	std::free(data);
	data = nullptr;
}

void Texture::genTextures() {
	glGenTextures(1, &textureId);
	bufferDataFirst();
}

void Texture::bufferDataFirst() {
	glBindTexture(GL_TEXTURE_2D, textureId);
	// Rows are tightly packed, whatever their length.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	if (isEmpty()) {
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
		return;
	}
	GLenum format = formatForChannels(channels);
	glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, data);
	if (useMipmaps) {
		glGenerateMipmap(GL_TEXTURE_2D);
	}
}

void Texture::bufferData() {
	glBindTexture(GL_TEXTURE_2D, textureId);
	if (isEmpty()) {
		return;
	}
	GLenum format = formatForChannels(channels);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, data);
	if (useMipmaps) {
		glGenerateMipmap(GL_TEXTURE_2D);
	}
}

void Texture::saveImageData(const std::string& filename, bool rowsBottomUp) {
	const std::string path = "data/images/" + filename;
	bool saved = false;
	if (data != nullptr && numBytes > 0 && channels >= 1 && channels <= 4) {
		// Plain TGA. The writer emits the last row of memory first (the file's bottom row); its
		// flip switch is process-wide, so it is set for this call only and put back afterwards.
		stbi_write_tga_with_rle = 0;
		const int previousFlip = stbi__flip_vertically_on_write;
		stbi_flip_vertically_on_write(rowsBottomUp ? 1 : 0);
		saved = stbi_write_tga(path.c_str(), width, height, channels, data) != 0;
		stbi_flip_vertically_on_write(previousFlip);
	}
	if (saved) {
		Log::info("Texture \"" + path + "\" saved");
	} else {
		Log::error("Texture \"" + path + "\" not saved");
	}
}
