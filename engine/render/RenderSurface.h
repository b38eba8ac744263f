#pragma once
// RenderSurface: draws one texture over the whole current viewport through a shader of its own.
// A one-quad mesh whose positions are already clip-space coordinates, so no matrix is used;
// texture coordinate (0, 0) is the viewport's bottom-left corner, as OpenGL renders textures.
// Its shader takes "aVertexPosition" (passed on unchanged) and "aVertexUVs", and samples texture
// unit 0. The mesh's uvEdgeMode and scale modes apply to the texture drawn.

#include "render/MeshInterface.h"
#include "render/NodeShadable.h"

class RenderSurface : public virtual MeshInterface, public virtual NodeShadable {
public:
	// Loaded at once; the shader (counted) is loaded and the quad set up for it.
	explicit RenderSurface(Shader* shader);
	~RenderSurface() override;

	void load() override;
	void unload() override;

	// Draws the texture over the viewport. Afterwards blending is on, the depth test as it was,
	// vertex array 0 bound, unit 0 active with the texture bound, the shader's program current.
	void render(GLuint textureId);
	using MeshInterface::render;
};
