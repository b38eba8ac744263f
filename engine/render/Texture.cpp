#include "render/Texture.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/GLStateRecord.h"
#include "render/ImageFileGuard.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
		GLStateRecord::textureDeleted(textureId);
		glDeleteTextures(1, &textureId);
		textureId = 0;
		forgetSampling();
	}
	NodeResource::unload();
}

namespace {

// The whole file as bytes. Only regular files are opened: a named pipe would wait for a writer.
bool readImageFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& problem) {
	if (isSpecialFile(path)) {
		problem = "it is not a regular file";
		return false;
	}
	// A path the system cannot even look up (one longer than it allows, say) is reported with the
	// system's reason, not as a file that is missing.
	std::error_code error;
	const bool exists = std::filesystem::exists(path, error);
	if (error) {
		problem = error.message();
		return false;
	}
	if (!exists) {
		problem = "the file does not exist";
		return false;
	}
	errno = 0;
	std::ifstream file(path, std::ios::binary);
	if (!file.is_open()) {
		const int openError = errno;
		problem = "the file cannot be opened";
		if (openError != 0) {
			problem += std::string(": ") + std::strerror(openError);
		}
		return false;
	}
	bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
	if (file.bad()) {
		problem = "the file cannot be read";
		return false;
	}
	return true;
}

} // namespace

unsigned char* Texture::decodeImage(std::vector<unsigned char> bytes, int maxSide, int& width, int& height,
                                    int& channels, std::string& problem) {
	width = height = channels = 0;
	if (bytes.size() > static_cast<size_t>(INT_MAX)) {
		problem = "could not be decoded: the file is too large";
		return nullptr;
	}
	// Files on which the decoder itself would go wrong are mended or refused first.
	const std::string refused = ImageFileGuard::check(bytes);
	if (!refused.empty()) {
		problem = "could not be decoded: " + refused;
		return nullptr;
	}
	const int size = static_cast<int>(bytes.size());
	// A picture larger than the driver takes would decode (hundreds of megabytes), and then its
	// upload would fail and leave a texture of no size: it is refused before decoding, from its
	// header, and once more by its decoded size.
	const auto tooLarge = [&](int w, int h) {
		// The header of a picture stored top row first gives its height negative.
		const long long width = std::llabs(w);
		const long long height = std::llabs(h);
		if (maxSide <= 0 || (width <= maxSide && height <= maxSide)) {
			return false;
		}
		problem = "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
		          std::to_string(maxSide) + " a side that the graphics driver takes; it is left empty";
		return true;
	};
	int w = 0, h = 0, c = 0;
	if (stbi_info_from_memory(bytes.data(), size, &w, &h, &c) && tooLarge(w, h)) {
		return nullptr;
	}
	// The decoder keeps its last failure's reason and not every failure sets a new one: cleared,
	// so that a failure is never explained by an earlier one.
	stbi__g_failure_reason = nullptr;
	stbi_set_flip_vertically_on_load(0);
	w = h = c = 0;
	unsigned char* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &c, 0);
	if (pixels == nullptr) {
		// An unknown PNG chunk's reason begins with its type, which may begin with a zero byte.
		const char* reason = stbi_failure_reason();
		problem =
		    std::string("could not be decoded: ") + (reason != nullptr && *reason != '\0' ? reason : "unknown reason");
		return nullptr;
	}
	if (w <= 0 || h <= 0) {
		// A header of no rows or columns passes the decoder as a picture.
		stbi_image_free(pixels);
		problem = "could not be decoded: it has no pixels";
		return nullptr;
	}
	if (tooLarge(w, h)) {
		stbi_image_free(pixels);
		return nullptr;
	}
	width = w;
	height = h;
	channels = c;
	return pixels;
}

void Texture::loadImageData() {
	unloadImageData();
	width = height = channels = 0;
	std::vector<unsigned char> bytes;
	std::string problem;
	if (readImageFile(src, bytes, problem)) {
		// Without a current context the query leaves 0: no limit is known, and none is applied.
		GLint maxSide = 0;
		glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
		data = decodeImage(std::move(bytes), maxSide, width, height, channels, problem);
	} else {
		problem = "could not be decoded: " + problem;
	}
	if (data == nullptr) {
		// Left empty: the texture still loads, as a 0 x 0 texture, and the file is named.
		Log::error("Texture \"" + src + "\" " + problem);
	}
	updateSizes();
}

bool Texture::hasSampling(GLenum wrap, GLenum mag, GLenum min) const {
	return samplingEpoch == GLStateRecord::epoch() && GLStateRecord::inPass() && samplingWrap == wrap &&
	       samplingMag == mag && samplingMin == min;
}

void Texture::recordSampling(GLenum wrap, GLenum mag, GLenum min) {
	samplingWrap = wrap;
	samplingMag = mag;
	samplingMin = min;
	samplingEpoch = GLStateRecord::epoch();
}

void Texture::forgetSampling() {
	samplingEpoch = 0;
}

void Texture::unloadImageData() {
	std::free(data);
	data = nullptr;
}

void Texture::genTextures() {
	glGenTextures(1, &textureId);
	// A new texture samples with GL's defaults, whatever the name last held.
	forgetSampling();
	bufferDataFirst();
}

void Texture::bufferDataFirst() {
	GLStateRecord::bindTexture2D(textureId);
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
	GLStateRecord::bindTexture2D(textureId);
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

bool Texture::saveImageData(const std::string& filename, bool rowsBottomUp) {
	const std::string path = "data/images/" + filename;
	bool saved = false;
	std::string reason = data == nullptr || numBytes <= 0
	                         ? "there are no pixels to save"
	                         : "a picture has 1 to 4 channels, not " + std::to_string(channels);
	if (data != nullptr && numBytes > 0 && channels >= 1 && channels <= 4) {
		// Plain TGA, written through a callback so that every write is checked (the library's file
		// writer only tells whether the file opened), and whole or not at all: a full disk or a
		// game ended during the write leaves no half picture under the name. The writer emits the
		// last row of memory first (the file's bottom row); its flip switch is process-wide, so it
		// is set for this call only and put back afterwards.
		saved = writeFileWhole(
		            path,
		            [&](const WriteBytes& out) {
			            stbi_write_tga_with_rle = 0;
			            const int previousFlip = stbi__flip_vertically_on_write;
			            stbi_flip_vertically_on_write(rowsBottomUp ? 1 : 0);
			            const auto write = [](void* context, void* bytes, int size) {
				            (*static_cast<const WriteBytes*>(context))(bytes, static_cast<size_t>(size));
			            };
			            const bool made = stbi_write_tga_to_func(write, const_cast<WriteBytes*>(&out), width, height,
			                                                     channels, data) != 0;
			            stbi_flip_vertically_on_write(previousFlip);
			            return made;
		            },
		            reason) == FileWrite::Written;
	}
	if (saved) {
		Log::info("Texture \"" + path + "\" saved");
	} else {
		// The reason on a line of its own, before the error that may end the program.
		Log::warn("Texture \"" + path + "\" cannot be written: " + reason);
		Log::error("Texture \"" + path + "\" not saved");
	}
	return saved;
}
