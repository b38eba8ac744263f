#pragma once
// NodeRenderable: an object that draws itself into a render pass.

#include "core/Node.h"

class MatrixStack;
class RenderOptions;

class NodeRenderable : public virtual Node {
public:
	bool visible = true;

	NodeRenderable();

	virtual void setVisible(bool visible);
	// Draws the node; an override draws nothing while visible is false.
	virtual void render(MatrixStack* stack, RenderOptions* options) = 0;
};
