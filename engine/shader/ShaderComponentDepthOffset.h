#pragma once
// ShaderComponentDepthOffset: pulls successive draws of one tick slightly towards the viewer in
// the depth buffer, so that with a less-or-equal depth test a later draw covers an earlier one at
// the same depth. The offset is shared by every instance: within one tick each configuration
// uploads 1e-5 less than the one before, whichever shader it belongs to; a new tick starts at 0
// again. Reads the tick count of vesk::step.

#include "shader/ShaderComponent.h"

#include <cstdint>

class ShaderComponentDepthOffset : public ShaderComponent {
public:
	// The tick count seen at the last configuration of any instance.
	static uint64_t lastCycles;
	// The offset last uploaded by any instance.
	static float offset;

	explicit ShaderComponentDepthOffset(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	// Advances the shared offset and uploads it to "depthOffset", looked up at every call.
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
};
