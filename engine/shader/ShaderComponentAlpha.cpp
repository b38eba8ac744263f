/*
 * Fades a composed shader's output: it defines its marker in both stages, declares a float uniform
 * in the fragment stage and multiplies the final alpha by that uniform.
 */
#include "shader/ShaderComponentAlpha.h"

#include "shader/ComponentShaderBase.h"
#include "shader/ShaderVariables.h"

ShaderComponentAlpha::ShaderComponentAlpha(ComponentShaderBase* shader, float alpha)
    : ShaderComponent(shader), alpha(alpha) {}

std::string ShaderComponentAlpha::getVertexVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_ALPHA + GLSL_NEWLINE;
}

std::string ShaderComponentAlpha::getFragmentVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_ALPHA + GLSL_NEWLINE + GLSL_UNIFORM + GLSL_FLOAT + GLSL_ALPHA +
	       GLSL_STATEMENT_END;
}

std::string ShaderComponentAlpha::getVertexBodyString() {
	return nothing();
}

std::string ShaderComponentAlpha::getFragmentBodyString() {
	return nothing();
}

std::string ShaderComponentAlpha::getOutColorMod() {
	// Example: an alpha of 0.5 turns a final alpha of 0.8 into 0.4.
	return "// multiply alpha\n" + GLSL_OUT_COLOR + ".w *= " + GLSL_ALPHA + GLSL_STATEMENT_END;
}

void ShaderComponentAlpha::load() {
	// The location is looked up only while the component is not loaded, which must be after the
	// program links. After a failed link it stays -1, and glUniform1f ignores that location.
	if (!loaded) {
		alphaLocation = glGetUniformLocation(static_cast<GLuint>(shader->programId), GLSL_ALPHA.c_str());
	}
	NodeLoadable::load();
}

void ShaderComponentAlpha::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	glUniform1f(alphaLocation, alpha);
}
