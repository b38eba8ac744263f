#pragma once
// Small pictures for the render tests: pixel patterns, image files written with stb_image_write,
// and GL read-backs of textures with tightly packed rows.

#include <GL/glew.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixtures {

// Pixels whose every byte depends on position and channel, so a shear or a swap shows.
inline std::vector<unsigned char> patternPixels(int width, int height, int channels) {
	std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * channels);
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			for (int c = 0; c < channels; ++c) {
				pixels[(static_cast<size_t>(y) * width + x) * channels + c] =
				    static_cast<unsigned char>(x * 37 + y * 101 + c * 59 + 13);
			}
		}
	}
	return pixels;
}

inline void makeParentFolder(const std::string& path) {
	const std::filesystem::path parent = std::filesystem::path(path).parent_path();
	if (!parent.empty()) {
		std::filesystem::create_directories(parent);
	}
}

// Writes top row first, as the file formats store it.
inline bool writePng(const std::string& path, int width, int height, int channels,
                     const std::vector<unsigned char>& pixels) {
	makeParentFolder(path);
	return stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels) != 0;
}

inline bool writeJpg(const std::string& path, int width, int height, int channels,
                     const std::vector<unsigned char>& pixels) {
	makeParentFolder(path);
	return stbi_write_jpg(path.c_str(), width, height, channels, pixels.data(), 100) != 0;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
	makeParentFolder(path);
	std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<unsigned char> readBytes(const std::string& path) {
	std::ifstream in(path, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline GLenum formatFor(int channels) {
	const GLenum formats[] = {GL_RED, GL_RG, GL_RGB, GL_RGBA};
	return formats[channels - 1];
}

// Level 0 of a texture, tightly packed, first row = first row uploaded.
inline std::vector<unsigned char> readTexture(GLuint id, int width, int height, int channels) {
	std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * channels);
	glBindTexture(GL_TEXTURE_2D, id);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	if (!pixels.empty()) {
		glGetTexImage(GL_TEXTURE_2D, 0, formatFor(channels), GL_UNSIGNED_BYTE, pixels.data());
	}
	return pixels;
}

inline GLint textureLevelParameter(GLuint id, GLint level, GLenum parameter) {
	GLint value = -1;
	glBindTexture(GL_TEXTURE_2D, id);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, level, parameter, &value);
	return value;
}

} // namespace fixtures
