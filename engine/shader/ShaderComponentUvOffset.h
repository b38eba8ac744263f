#pragma once
// ShaderComponentUvOffset: shifts the texture coordinates of a composed shader by (-xOffset,
// -yOffset). Its uniforms are declared only when a texture component comes earlier in the list,
// so a shader with this component and no texture component before it does not compile.
// Users change the offsets between frames; they reach the program at every draw.

#include "shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentUvOffset : public ShaderComponent {
public:
	GLint xOffsetLocation = -1;
	GLint yOffsetLocation = -1;
	float xOffset = 0.f;
	float yOffset = 0.f;

	explicit ShaderComponentUvOffset(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	// Looks "xOffset" and "yOffset" up once. Unloading keeps them.
	void load() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
	// Configures at every call and marks the shader dirty again, so every draw sends the offsets.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
};
