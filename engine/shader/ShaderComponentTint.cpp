/*
 * Adds three uniform floats to the final colour of a composed shader. The fragment stage declares
 * tintRed, tintGreen and tintBlue; the out-colour step adds each to its own channel of outColor
 * and leaves alpha alone. Example: a tint of (0.1, 0, -0.2) turns (0.5, 0.5, 0.5, 1) into (0.6,
 * 0.5, 0.3, 1).
 */
#include "shader/ShaderComponentTint.h"

#include "shader/ComponentShaderBase.h"
#include "shader/ShaderVariables.h"

ShaderComponentTint::ShaderComponentTint(ComponentShaderBase* shader, float red, float green, float blue)
    : ShaderComponent(shader), red(red), green(green), blue(blue) {}

std::string ShaderComponentTint::getVertexVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_TINT + GLSL_NEWLINE;
}

std::string ShaderComponentTint::getFragmentVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_TINT + GLSL_NEWLINE + GLSL_UNIFORM + GLSL_FLOAT + GLSL_TINT_RED +
	       GLSL_STATEMENT_END + GLSL_UNIFORM + GLSL_FLOAT + GLSL_TINT_GREEN + GLSL_STATEMENT_END + GLSL_UNIFORM +
	       GLSL_FLOAT + GLSL_TINT_BLUE + GLSL_STATEMENT_END;
}

std::string ShaderComponentTint::getVertexBodyString() {
	return nothing();
}

std::string ShaderComponentTint::getFragmentBodyString() {
	return nothing();
}

std::string ShaderComponentTint::getOutColorMod() {
	// The first line is a GLSL comment that ends up in the generated text.
	return "// modify rgb\n" + GLSL_OUT_COLOR + ".r += " + GLSL_TINT_RED + GLSL_STATEMENT_END + GLSL_OUT_COLOR +
	       ".g += " + GLSL_TINT_GREEN + GLSL_STATEMENT_END + GLSL_OUT_COLOR + ".b += " + GLSL_TINT_BLUE +
	       GLSL_STATEMENT_END;
}

void ShaderComponentTint::load() {
	if (!loaded) {
		const GLuint program = static_cast<GLuint>(shader->programId);
		redLocation = glGetUniformLocation(program, GLSL_TINT_RED.c_str());
		greenLocation = glGetUniformLocation(program, GLSL_TINT_GREEN.c_str());
		blueLocation = glGetUniformLocation(program, GLSL_TINT_BLUE.c_str());
	}
	NodeLoadable::load();
}

void ShaderComponentTint::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	// All three values are sent at every call, changed or not; a missing uniform's location is -1,
	// which GL ignores.
	glUniform1f(redLocation, red);
	glUniform1f(greenLocation, green);
	glUniform1f(blueLocation, blue);
}
