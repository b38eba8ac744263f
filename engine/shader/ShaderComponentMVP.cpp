#include "shader/ShaderComponentMVP.h"

#include "core/MatrixStack.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderVariables.h"

#include <glm/gtc/type_ptr.hpp>

ShaderComponentMVP::ShaderComponentMVP(ComponentShaderBase* shader) : ShaderComponent(shader) {}

std::string ShaderComponentMVP::getVertexVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_MVP + GLSL_NEWLINE + "uniform mat4 " + GLSL_MODEL_MATRIX +
	       GLSL_STATEMENT_END + "uniform mat4 " + GLSL_VIEW_MATRIX + GLSL_STATEMENT_END + "uniform mat4 " +
	       GLSL_PROJECTION_MATRIX + GLSL_STATEMENT_END + "uniform mat4 " + GLSL_MVP + GLSL_STATEMENT_END;
}

// The fragment stage gets the matrices too, so other components may use the model matrix there.
std::string ShaderComponentMVP::getFragmentVariablesString() {
	return getVertexVariablesString();
}

std::string ShaderComponentMVP::getVertexBodyString() {
	return GLSL_TAB + "gl_Position = " + GLSL_MVP + " * vec4(" + GLSL_VERTEX_POSITION + ", 1.0)" + GLSL_STATEMENT_END;
}

std::string ShaderComponentMVP::getFragmentBodyString() {
	return nothing();
}

std::string ShaderComponentMVP::getOutColorMod() {
	return nothing();
}

void ShaderComponentMVP::load() {
	if (!loaded) {
		GLuint program = static_cast<GLuint>(shader->programId);
		modelUniformLocation = glGetUniformLocation(program, GLSL_MODEL_MATRIX.c_str());
		viewUniformLocation = glGetUniformLocation(program, GLSL_VIEW_MATRIX.c_str());
		projectionUniformLocation = glGetUniformLocation(program, GLSL_PROJECTION_MATRIX.c_str());
		mvpUniformLocation = glGetUniformLocation(program, GLSL_MVP.c_str());
		// Whatever was configured before went nowhere or to another program: this one holds none.
		hasSentMatrices = false;
	}
	NodeLoadable::load();
}

void ShaderComponentMVP::unload() {
	if (loaded) {
		modelUniformLocation = -1;
		viewUniformLocation = -1;
		projectionUniformLocation = -1;
		mvpUniformLocation = -1;
	}
	// The next program starts with none of these values.
	hasSentMatrices = false;
	NodeLoadable::unload();
}

bool ShaderComponentMVP::matricesSent(const MatrixStack& matrixStack) const {
	return hasSentMatrices && matrixStack.currentModelMatrix == sentModelMatrix &&
	       matrixStack.viewMatrix == sentViewMatrix && matrixStack.projectionMatrix == sentProjectionMatrix;
}

void ShaderComponentMVP::configureUniforms(MatrixStack* matrixStack, RenderOptions*, NodeRenderable*) {
	// The program still holds what was sent last: another component marking the whole shader
	// dirty is no reason to send the matrices again, only this component's own flag or a change.
	if (!isDirty && matricesSent(*matrixStack)) {
		return;
	}
	upload(modelUniformLocation, matrixStack->currentModelMatrix);
	upload(viewUniformLocation, matrixStack->viewMatrix);
	upload(projectionUniformLocation, matrixStack->projectionMatrix);
	upload(mvpUniformLocation, *matrixStack->getModelViewProjection());
	sentModelMatrix = matrixStack->currentModelMatrix;
	sentViewMatrix = matrixStack->viewMatrix;
	sentProjectionMatrix = matrixStack->projectionMatrix;
	hasSentMatrices = true;
}

void ShaderComponentMVP::upload(GLint location, const glm::mat4& matrix) {
	// A matrix the program does not use has no location: GL would ignore the call.
	if (location != -1) {
		glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(matrix));
	}
}

void ShaderComponentMVP::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) {
	// The dirty flag alone is not enough: meshes that share the shader draw one after another with
	// other model matrices, and the frame's pre-pass cleans every shader with an identity stack.
	configureUniforms(matrixStack, renderOptions, renderable);
	isDirty = false;
}
