/*
 * Compiles a shader stage while keeping the earliest failure's reason, and turns a byte offset
 * into the pointer form that vertex attribute calls take.
 */
#include "PlainGL.h"

#include <cstdint>

GLuint compileStage(GLenum type, const std::string& source, std::string& problem, const std::string& what) {
	GLuint stage = glCreateShader(type);
	const char* text = source.c_str();
	glShaderSource(stage, 1, &text, nullptr);
	glCompileShader(stage);
	GLint status = GL_FALSE;
	glGetShaderiv(stage, GL_COMPILE_STATUS, &status);
	// A failing stage is still returned, so the caller can attach and delete it as usual.
	if (status != GL_TRUE && problem.empty()) {
		char log[1024] = {};
		glGetShaderInfoLog(stage, sizeof log, nullptr, log);
		problem = what + " does not compile: " + log;
	}
	return stage;
}

const void* bufferOffset(size_t bytes) {
	return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}
