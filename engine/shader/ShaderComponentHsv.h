#pragma once
// ShaderComponentHsv: converts the final colour of a composed shader to hue, saturation and
// value, shifts the hue by `hue` (in turns: 1 is a full circle), multiplies saturation and value
// by their factors and converts back; alpha is kept. Users change the fields between frames and
// call makeDirty().

#include "shader/ShaderComponent.h"

#include <GL/glew.h>

class ShaderComponentHsv : public ShaderComponent {
public:
	float hue;
	float saturation;
	float value;
	GLint hueLocation = -1;
	GLint saturationLocation = -1;
	GLint valueLocation = -1;

	ShaderComponentHsv(ComponentShaderBase* shader, float hue, float saturation, float value);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	// Looks "hue", "saturation" and "value" up once. Unloading keeps them.
	void load() override;
	// Brings a hue above 1 back into (0, 1] by whole turns, stores it back, then uploads hue,
	// saturation and value.
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
};
