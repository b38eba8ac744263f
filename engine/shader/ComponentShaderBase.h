#pragma once
// ComponentShaderBase: a Shader whose GLSL 1.50 vertex and fragment sources are generated from
// an ordered list of ShaderComponents. Each component adds text to fixed places of the two stages
// and uploads its own uniforms when the shader is cleaned. Build one by appending components in
// the order their text must appear, then compileShader(), then load. The shader owns and deletes
// its components. Depends on render/Shader and the components.

#include "render/Shader.h"

#include <string>
#include <vector>

class GeometryComponent;
class ShaderComponent;

class ComponentShaderBase : public Shader {
public:
	// The light uniforms must be uploaded again; set for every composed shader each drawn frame.
	bool lightsDirty = true;
	// Optional geometry stage; not owned.
	GeometryComponent* geometryComponent = nullptr;
	// Contribution order; owned. Callers append to it directly.
	std::vector<ShaderComponent*> components;

	// Always auto-release, whatever the argument.
	explicit ComponentShaderBase(bool autoRelease);
	// Deletes the components, the last one first.
	~ComponentShaderBase() override;

	// Generates and stores both sources from the current components; touches no GL state.
	// Afterwards the shader is compiled and dirty.
	void compileShader();

	// Regenerates the sources, links them, then lets every component look up its uniforms.
	void load() override;
	// Unloads the components, deletes the program and marks the shader and its components dirty.
	void unload() override;

	// Every component's configureUniforms, in list order.
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
	// Configures every component once when dirty, then cleans every component, then the geometry
	// component. The program must be current and the render options' shader this one.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;

	std::string buildVertexShader();
	std::string buildFragmentShader();
};
