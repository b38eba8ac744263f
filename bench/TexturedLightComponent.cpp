/*
 * A shader component that adds fragment code to sample the drawn mesh's first texture and shade it
 * by one directional light. load finds its two uniforms in the shader's program. configureUniforms
 * uploads the normalized direction, points the sampler at unit 0 and binds the mesh's texture
 * there, and clean runs it at every draw.
 */
#include "TexturedLightComponent.h"

#include "render/MeshInterface.h"
#include "render/Texture.h"
#include "shader/ComponentShaderBase.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

TexturedLightComponent::TexturedLightComponent(ComponentShaderBase* shader) : ShaderComponent(shader) {}

void TexturedLightComponent::load() {
	// The lookups run only while the component is not yet loaded; the base load is called either
	// way.
	if (!loaded) {
		GLuint program = static_cast<GLuint>(shader->programId);
		samplerLocation = glGetUniformLocation(program, "benchTexture");
		lightDirectionLocation = glGetUniformLocation(program, "benchLightDirection");
	}
	NodeLoadable::load();
}

void TexturedLightComponent::unload() {
	if (loaded) {
		samplerLocation = lightDirectionLocation = -1;
	}
	NodeLoadable::unload();
}

std::string TexturedLightComponent::getVertexVariablesString() {
	return "";
}

std::string TexturedLightComponent::getFragmentVariablesString() {
	return "uniform sampler2D benchTexture;\nuniform vec3 benchLightDirection;\n";
}

std::string TexturedLightComponent::getVertexBodyString() {
	return "";
}

// The body uses modelMat, fragNormal, fragUV and modFrag without declaring them, so the shader it
// joins must declare them. Light ranges from 0.2 to 1.0: with the default direction, an upward
// normal gives a dot of about 0.80, so 0.80*0.8+0.2 ≈ 0.84.
std::string TexturedLightComponent::getFragmentBodyString() {
	return "vec3 benchNormal = normalize(mat3(modelMat) * fragNormal);\n"
	       "float benchLight = max(dot(benchNormal, -benchLightDirection), 0.0) * 0.8 + 0.2;\n"
	       "modFrag = texture(benchTexture, fragUV) * modFrag * vec4(vec3(benchLight), 1.0);\n";
}

std::string TexturedLightComponent::getOutColorMod() {
	return "outColor = modFrag;\n";
}

void TexturedLightComponent::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable* renderable) {
	glm::vec3 direction = glm::normalize(lightDirection);
	glUniform3fv(lightDirectionLocation, 1, glm::value_ptr(direction));
	glUniform1i(samplerLocation, 0);
	auto* mesh = dynamic_cast<MeshInterface*>(renderable);
	// A renderable without a texture leaves unit 0 bound as it was.
	if (mesh != nullptr && !mesh->textures.empty()) {
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, mesh->textures.front()->textureId);
	}
}

void TexturedLightComponent::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) {
	// The texture belongs to the mesh being drawn, so it must be bound at every draw.
	makeDirty();
	configureUniforms(matrixStack, renderOptions, renderable);
	isDirty = false;
}
