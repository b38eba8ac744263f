#pragma once
// ShaderComponentAlpha: multiplies the alpha of a composed shader's final colour by `alpha`.
// Users change it between frames (fades) and call makeDirty().

#include "shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentAlpha : public ShaderComponent {
public:
	float alpha;
	GLint alphaLocation = -1;

	ShaderComponentAlpha(ComponentShaderBase* shader, float alpha);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	// Looks "alpha" up once. Unloading keeps it.
	void load() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
};
