#pragma once
// ShaderComponentText: colours text. The red channel of the glyph texture becomes coverage: a
// fragment takes `color`'s red, green and blue, with alpha = glyph red x `color`'s alpha; without
// a bound texture it is transparent black. It binds the mesh's textures like the texture component
// and declares the sampler array only when no texture component came earlier in the list.

#include "shader/ShaderComponent.h"

#include <GL/glew.h>
#include <glm/vec4.hpp>

class ShaderComponentText : public ShaderComponent {
public:
	GLint numTexturesLocation = -1;
	GLint textColorLocation = -1;
	GLint textureSamplerLocation = -1;
	// The texture count last sent.
	int numTextures = 0;
	// Elements 0 to samplerUnitsSent - 1 of the sampler array hold the units 0, 1, ... already.
	int samplerUnitsSent = 0;
	// The text colour (red, green, blue, alpha).
	glm::vec4 color{0.f, 0.f, 0.f, 1.f};

	explicit ShaderComponentText(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	void load() override;
	// Forgets the locations and the count sent.
	void unload() override;
	// Looks its locations up again, binds the mesh's textures and sends the colour.
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
	// Configures itself, then the whole shader, at every call.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;

private:
	void lookUpLocations();
};
