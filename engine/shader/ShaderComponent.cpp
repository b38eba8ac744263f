/*
 * Implements the dirty-flag bookkeeping that every shader component shares with its composed
 * shader.
 */
#include "shader/ShaderComponent.h"

#include "shader/ComponentShaderBase.h"

ShaderComponent::ShaderComponent(ComponentShaderBase* shader) : shader(shader) {}

void ShaderComponent::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) {
	if (isDirty) {
		configureUniforms(matrixStack, renderOptions, renderable);
		isDirty = false;
	}
}

void ShaderComponent::makeDirty() {
	if (shader != nullptr) {
		shader->makeDirty();
	}
	isDirty = true;
}

std::string ShaderComponent::nothing() {
	return std::string();
}

void ShaderComponent::cleanAtEveryDraw(MatrixStack* matrixStack, RenderOptions* renderOptions,
                                       NodeRenderable* renderable) {
	// makeDirty runs first so that the shader is flagged too. The component's own flag is then
	// cleared, which leaves only the shader flagged for its next clean.
	makeDirty();
	configureUniforms(matrixStack, renderOptions, renderable);
	isDirty = false;
}
