#pragma once
// ShaderComponentTint: adds `red`, `green` and `blue` to the final colour of a composed shader.
// Users change the fields between frames and call makeDirty().

#include "shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentTint : public ShaderComponent {
public:
	float red;
	float green;
	float blue;
	GLint redLocation = -1;
	GLint greenLocation = -1;
	GLint blueLocation = -1;

	ShaderComponentTint(ComponentShaderBase* shader, float red, float green, float blue);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	// Looks "tintRed", "tintGreen" and "tintBlue" up once. Unloading keeps them.
	void load() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
};
