#pragma once
// ShaderComponentMVP: declares the model, view, projection and combined matrices in both stages,
// positions every vertex with the combined one, and uploads the four matrices of the matrix
// stack. Every composed shader holds one.

#include "shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentMVP : public ShaderComponent {
public:
	GLint modelUniformLocation = -1;
	GLint viewUniformLocation = -1;
	GLint projectionUniformLocation = -1;
	GLint mvpUniformLocation = -1;

	explicit ShaderComponentMVP(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	// Looks the four locations up once.
	void load() override;
	void unload() override;
	// Uploads model, view, projection and projection * view * model, in that order.
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
};
