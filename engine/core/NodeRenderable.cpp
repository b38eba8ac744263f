/*
 * Tags the node renderable with a self pointer; setVisible only stores the flag.
 */
#include "core/NodeRenderable.h"

NodeRenderable::NodeRenderable() {
	typeFlags |= TypeRenderable;
	renderable = this;
}

void NodeRenderable::setVisible(bool visible) { this->visible = visible; }
