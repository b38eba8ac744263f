#pragma once
// ShaderComponentTexture: samples the textures of the mesh being drawn and multiplies the working
// colour by the first one, optionally discarding fragments whose alpha is at or below a threshold.
// At every draw it binds the mesh's textures to units 0, 1, ... and keeps the shader's texture
// count up to date. Every composed shader of the engine except the text shader holds one.
// Depends on the composed shaders and render/Texture.

#include "shader/ShaderComponent.h"

#include <GL/glew.h>

#include <vector>

class Texture;

class ShaderComponentTexture : public ShaderComponent {
public:
	GLint numTexturesLocation = -1;
	// The sampler array's location (its element 0).
	GLint textureSamplerLocation = -1;
	// The texture count last sent.
	int numTextures = 0;
	// Elements 0 to samplerUnitsSent - 1 of the sampler array hold the units 0, 1, ... already.
	int samplerUnitsSent = 0;
	// Fragments whose alpha is at or below it are discarded; a negative value turns that off.
	float alphaDiscardThreshold;

	ShaderComponentTexture(ComponentShaderBase* shader, float alphaDiscardThreshold);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	void load() override;
	// Forgets the locations and what was sent.
	void unload() override;
	// Binds the textures of the mesh being drawn (bindTextures); without a mesh sends the last count.
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
	// Configures at every call and marks the shader dirty again, so every draw configures the
	// whole shader.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;

	// The sampler array and the texture count, as both the texture and the text component declare them.
	static std::string samplerDeclarations();
	// The texture list of the renderable when it is a mesh, else null.
	static const std::vector<Texture*>* texturesOf(NodeRenderable* renderable);
	// With a texture list: sends its length when it differs from numTextures (and remembers it),
	// binds texture i to unit i, leaving the last unit used active, and points elements 0, 1, ...
	// of the sampler array (at most its GLSL_MAX_TEXTURES) at those units in one call when they
	// do not hold them yet (samplerUnitsSent). Inside a frame, bindings the GL state record shows
	// in place are not made again. Without a list: sends numTextures again and binds nothing.
	// Shared by the texture and the text component.
	static void bindTextures(const std::vector<Texture*>* textures, GLint numTexturesLocation,
	                         GLint textureSamplerLocation, int& numTextures, int& samplerUnitsSent);
};
