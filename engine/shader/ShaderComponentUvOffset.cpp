/*
 * Shifts texture coordinates in the vertex stage. Its switch and the uniforms xOffset and yOffset
 * are emitted only inside a guard on the texture switch, while the body that subtracts them from
 * fragUV is emitted always. Clean goes through cleanAtEveryDraw, so the current offsets are sent
 * at each draw.
 */
#include "shader/ShaderComponentUvOffset.h"

#include "shader/ComponentShaderBase.h"
#include "shader/ShaderVariables.h"

namespace {
// The same strings name the uniforms in the declaration, the body and the lookup, so they cannot
// drift apart.
const std::string xOffsetName = "xOffset";
const std::string yOffsetName = "yOffset";
} // namespace

ShaderComponentUvOffset::ShaderComponentUvOffset(ComponentShaderBase* shader) : ShaderComponent(shader) {}

std::string ShaderComponentUvOffset::getVertexVariablesString() {
	// Both uniforms go in one declaration: "uniform float xOffset, yOffset;".
	return GLSL_IFDEF + SHADER_COMPONENT_TEXTURE + GLSL_NEWLINE + GLSL_DEFINE + SHADER_COMPONENT_UV_OFFSET +
	       GLSL_NEWLINE + GLSL_UNIFORM + GLSL_FLOAT + xOffsetName + ", " + yOffsetName + GLSL_STATEMENT_END +
	       GLSL_ENDIF + GLSL_NEWLINE;
}

std::string ShaderComponentUvOffset::getFragmentVariablesString() {
	// The fragment stage gets only the switch, no uniforms.
	return GLSL_IFDEF + SHADER_COMPONENT_TEXTURE + GLSL_NEWLINE + GLSL_DEFINE + SHADER_COMPONENT_UV_OFFSET +
	       GLSL_NEWLINE + GLSL_ENDIF + GLSL_NEWLINE;
}

// Present even when the uniforms are not declared: the component relies on a texture component
// coming first.
std::string ShaderComponentUvOffset::getVertexBodyString() {
	// Example: offsets (0.25, 0) move fragUV (0.5, 0.5) to (0.25, 0.5).
	return GLSL_FRAG_UV + " += vec2(-" + xOffsetName + ", -" + yOffsetName + ")" + GLSL_STATEMENT_END;
}

std::string ShaderComponentUvOffset::getFragmentBodyString() {
	return nothing();
}

std::string ShaderComponentUvOffset::getOutColorMod() {
	return nothing();
}

void ShaderComponentUvOffset::load() {
	if (!loaded) {
		const GLuint program = static_cast<GLuint>(shader->programId);
		xOffsetLocation = glGetUniformLocation(program, xOffsetName.c_str());
		yOffsetLocation = glGetUniformLocation(program, yOffsetName.c_str());
	}
	NodeLoadable::load();
}

void ShaderComponentUvOffset::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	// A location of -1 (uniform absent) makes GL ignore the call.
	glUniform1f(xOffsetLocation, xOffset);
	glUniform1f(yOffsetLocation, yOffset);
}

void ShaderComponentUvOffset::clean(MatrixStack* matrixStack, RenderOptions* renderOptions,
                                    NodeRenderable* renderable) {
	cleanAtEveryDraw(matrixStack, renderOptions, renderable);
}
