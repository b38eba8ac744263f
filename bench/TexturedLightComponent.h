#pragma once
// TexturedLightComponent: the benchmark's shading, a shader component that samples the mesh's
// first texture and lights it with one directional light in world space. Like the engine's
// texture component it binds the texture of the mesh being drawn at every draw.

#include "shader/ShaderComponent.h"

#include <GL/glew.h>

#include <glm/vec3.hpp>

class TexturedLightComponent : public ShaderComponent {
public:
	glm::vec3 lightDirection{-0.4f, -0.8f, -0.45f};
	GLint samplerLocation = -1;
	GLint lightDirectionLocation = -1;

	explicit TexturedLightComponent(ComponentShaderBase* shader);

	void load() override;
	void unload() override;
	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
};
