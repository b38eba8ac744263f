#pragma once
// MeshEntity: how a mesh takes part in a scene. An Entity that shows one mesh, wrapped in a
// Transform of its own below the entity's child transform, and draws it with its own shader:
// while its subtree renders, that shader (or the pass's override) is the render options' shader.
// It counts the mesh once (given back when its transform tree goes) and the shader once.

#include "core/Entity.h"
#include "render/NodeShadable.h"

class MeshInterface;

class MeshEntity : public NodeShadable, public virtual Entity {
public:
	// Never null; counted once.
	MeshInterface* mesh;
	// Wraps mesh below childTransform; owned by that tree.
	Transform* meshTransform = nullptr;

	// configureDefaultAttributes: load at once and set the mesh's attributes up for the shader.
	// A shader that was never compiled throws (see setShader); the mesh is then left to the
	// caller exactly as it was given.
	MeshEntity(MeshInterface* mesh, Shader* shader, bool configureDefaultAttributes);

	// Null releases the held shader. A shader that was never compiled throws the text
	// "shader not compiled; cannot setShader" (as a const char*) and changes nothing. A new
	// shader replaces the held one; on a loaded entity it is loaded and the mesh is set up for it.
	virtual void setShader(Shader* shader, bool configureDefaultAttributes);

	void load() override;
	void unload() override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
};
