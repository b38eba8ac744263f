#pragma once
// ShaderComponentDiffuse: per-light ambient and diffuse lighting for a composed shader. Declares
// the light array in the fragment stage, sums a gamma-corrected colour per light and multiplies
// the final colour by the sum. Its uniforms are the lights of the scene being drawn: configureLights
// uploads them at most once per frame for each shader, and only the lights that changed.
// Needs an MVP component in the same shader (it reads the model matrix in the fragment stage).
// Depends on the composed shaders, the GLSL vocabulary, the uniform-name tables and render/Light.

#include "shader/ShaderComponent.h"

class ShaderComponentDiffuse : public ShaderComponent {
public:
	// Light both faces: the diffuse term takes the absolute cosine instead of clamping it at 0.
	bool doubleSided;

	ShaderComponentDiffuse(ComponentShaderBase* shader, bool doubleSided);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	// Uploads the lights (configureLights).
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
	// Configures at every call: configureLights itself decides whether anything is due.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
};

// Uploads the render options' lights into their current composed shader, when that shader's
// lightsDirty is set: "numLights" and every dirty light into its own slot (at most the shader's
// 32 slots), then clears lightsDirty. The lights' own flags are left for the scene to clear.
void configureLights(RenderOptions* renderOptions);
