/*
 * Keeps one offset shared by all instances and adds it to each fragment's window depth in
 * gl_FragDepth.
 */
#include "shader/ShaderComponentDepthOffset.h"

#include "core/EngineState.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderVariables.h"

#include <GL/glew.h>

uint64_t ShaderComponentDepthOffset::lastCycles = 0;
float ShaderComponentDepthOffset::offset = 0.f;

ShaderComponentDepthOffset::ShaderComponentDepthOffset(ComponentShaderBase* shader) : ShaderComponent(shader) {}

std::string ShaderComponentDepthOffset::getVertexVariablesString() {
	return nothing();
}

std::string ShaderComponentDepthOffset::getFragmentVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_DEPTH_OFFSET + GLSL_NEWLINE + GLSL_UNIFORM + GLSL_FLOAT + GLSL_DEPTH_OFFSET +
	       GLSL_STATEMENT_END;
}

std::string ShaderComponentDepthOffset::getVertexBodyString() {
	return nothing();
}

std::string ShaderComponentDepthOffset::getFragmentBodyString() {
	return nothing();
}

std::string ShaderComponentDepthOffset::getOutColorMod() {
	return "gl_FragDepth = gl_FragCoord.z + " + GLSL_DEPTH_OFFSET + GLSL_STATEMENT_END;
}

void ShaderComponentDepthOffset::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	const uint64_t cycles = vesk::step.cycles;
	// Example: three configurations in a new tick upload 0, then -1e-5, then -2e-5; the next tick
	// resets the offset to 0.
	if (cycles == lastCycles) {
		offset -= 1e-5f;
	} else {
		lastCycles = cycles;
		offset = 0.f;
	}
	// The location is looked up again at every call rather than stored once in load.
	glUniform1f(glGetUniformLocation(static_cast<GLuint>(shader->programId), GLSL_DEPTH_OFFSET.c_str()), offset);
}
