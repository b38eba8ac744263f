#pragma once
// ShaderComponent: one contribution to a composed shader. It returns GLSL text for five fixed
// places of the generated stages, looks up its uniform locations in load (after the shader's
// program is linked), and uploads its uniforms when the shader is cleaned before a draw.
// The shader it belongs to owns it. Depends on core (nodes) and the GLSL vocabulary.

#include "core/NodeLoadable.h"

#include <string>

class ComponentShaderBase;
class MatrixStack;
class NodeRenderable;
class RenderOptions;

class ShaderComponent : public NodeLoadable {
public:
	// The composed shader whose program the uniform locations are looked up in.
	ComponentShaderBase* shader;
	// The uniforms must be configured at the next clean.
	bool isDirty = true;

	// Does not append the component to the shader: the caller does, and the shader then owns it.
	explicit ShaderComponent(ComponentShaderBase* shader);

	// Declarations of the vertex stage.
	virtual std::string getVertexVariablesString() = 0;
	// Declarations of the fragment stage.
	virtual std::string getFragmentVariablesString() = 0;
	// Code inside the vertex stage's main.
	virtual std::string getVertexBodyString() = 0;
	// Code inside the fragment stage's main, before outColor is set.
	virtual std::string getFragmentBodyString() = 0;
	// Code that changes outColor at the end of the fragment stage.
	virtual std::string getOutColorMod() = 0;

	// Uploads the component's uniforms; the shader's program is current.
	virtual void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions,
	                               NodeRenderable* renderable) = 0;
	// Configures once when dirty.
	virtual void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable);

	// Marks the shader (when there is one) and this component dirty.
	void makeDirty();

protected:
	// The text of a place the component contributes nothing to.
	static std::string nothing();
	// The clean of components whose uniforms must reach the program at every draw: configures now
	// and marks the shader dirty, so that its next clean configures every component again.
	void cleanAtEveryDraw(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable);
};
