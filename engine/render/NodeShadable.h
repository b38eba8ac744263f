#pragma once
// NodeShadable: a node with a shader of its own, which it puts into the render options for what
// it draws (unless the pass forces an override shader). It holds one count on the shader.

#include "core/Node.h"

class RenderOptions;
class Shader;

class NodeShadable : public virtual Node {
public:
	// Null, or counted once by this node.
	Shader* shader;

	// Counts the shader when there is one.
	explicit NodeShadable(Shader* shader);
	~NodeShadable() override;

	// Makes the render options' current shader their override shader when set, else this one.
	virtual void applyShader(RenderOptions* renderOptions);

protected:
	// Gives back this node's count on its shader and holds none.
	void releaseShader();
};
