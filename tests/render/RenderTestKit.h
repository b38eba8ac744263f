#pragma once
// Small helpers of the render tests: GLSL programs, GL state queries, a texture of given pixels.

#include "render/ProgrammaticTexture.h"
#include "render/Shader.h"
#include "render/Texture.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace rendertest {

// Passes positions through unchanged and colours each fragment with the vertex colour; keeps
// the normals alive through a uniform that is 0 at run time.
inline const char* allAttributesVertex() {
	return "#version 150\n"
	       "in vec3 aVertexPosition;\nin vec4 aVertexColor;\nin vec3 aVertexNormals;\nin vec2 aVertexUVs;\n"
	       "uniform float zero;\n"
	       "out vec4 colour;\n"
	       "void main() {\n"
	       "  gl_Position = vec4(aVertexPosition, 1.0);\n"
	       "  colour = aVertexColor + zero * vec4(aVertexNormals, aVertexUVs.x + aVertexUVs.y);\n"
	       "}\n";
}
inline const char* colourFragment() {
	return "#version 150\nin vec4 colour;\nout vec4 outColour;\nvoid main() { outColour = colour; }\n";
}
// Positions through, texture unit 0 sampled at the vertex texture coordinates.
inline const char* texturedVertex() {
	return "#version 150\nin vec3 aVertexPosition;\nin vec2 aVertexUVs;\nout vec2 uv;\n"
	       "void main() { gl_Position = vec4(aVertexPosition, 1.0); uv = aVertexUVs; }\n";
}
inline const char* texturedFragment() {
	return "#version 150\nuniform sampler2D tex;\nin vec2 uv;\nout vec4 outColour;\n"
	       "void main() { outColour = texture(tex, uv); }\n";
}
// Only a position: every other attribute location is -1.
inline const char* positionOnlyVertex() {
	return "#version 150\nin vec3 aVertexPosition;\nvoid main() { gl_Position = vec4(aVertexPosition, 1.0); }\n";
}
inline const char* whiteFragment() {
	return "#version 150\nout vec4 outColour;\nvoid main() { outColour = vec4(1.0); }\n";
}

// A shader from source texts, not loaded. compiled marks it as complete sources, as a composed
// shader does once its components are in place.
inline Shader* makeShader(const std::string& vertex, const std::string& fragment, bool compiled = false) {
	Shader* shader = new Shader();
	shader->setSource(vertex, fragment);
	shader->isCompiled = compiled;
	return shader;
}

inline GLint getInt(GLenum name) {
	GLint value = 0;
	glGetIntegerv(name, &value);
	return value;
}

// The size in bytes of a buffer, read without disturbing any vertex array's element binding.
inline GLint bufferSize(GLuint buffer) {
	GLint previousVao = getInt(GL_VERTEX_ARRAY_BINDING);
	GLint previousArray = getInt(GL_ARRAY_BUFFER_BINDING);
	glBindVertexArray(0);
	glBindBuffer(GL_ARRAY_BUFFER, buffer);
	GLint size = -1;
	glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
	glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousArray));
	glBindVertexArray(static_cast<GLuint>(previousVao));
	return size;
}

// The bytes of a buffer as values of type T.
template <typename T> std::vector<T> bufferContents(GLuint buffer) {
	GLint size = bufferSize(buffer);
	std::vector<T> values(static_cast<size_t>(size) / sizeof(T));
	GLint previousArray = getInt(GL_ARRAY_BUFFER_BINDING);
	glBindBuffer(GL_ARRAY_BUFFER, buffer);
	glGetBufferSubData(GL_ARRAY_BUFFER, 0, size, values.data());
	glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousArray));
	return values;
}

// A loaded, auto-released RGBA texture of the given pixels, first row at the bottom.
inline ProgrammaticTexture* makeTexture(int width, int height, const std::vector<unsigned char>& rgba) {
	ProgrammaticTexture* texture = new ProgrammaticTexture(false);
	texture->width = width;
	texture->height = height;
	texture->channels = 4;
	texture->numPixels = width * height;
	texture->numBytes = width * height * 4;
	auto* pixels = static_cast<unsigned char*>(std::malloc(rgba.size()));
	std::memcpy(pixels, rgba.data(), rgba.size());
	texture->setData(pixels);
	return texture;
}

struct Pixel {
	int r, g, b;
	bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
	return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}
inline Pixel readPixel(int x, int y) {
	unsigned char p[4] = {};
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
	return {p[0], p[1], p[2]};
}

} // namespace rendertest
