/*
 * Holds one reference count on a node's shader, taken at construction and given back once, and
 * picks the shader its drawing uses.
 */
#include "render/NodeShadable.h"

#include "core/RenderOptions.h"
#include "render/Shader.h"

NodeShadable::NodeShadable(Shader* shader) : shader(shader) {
	typeFlags |= TypeShadable;
	shadable = this;
	if (shader != nullptr) {
		shader->incrementReferenceCount();
	}
}

NodeShadable::~NodeShadable() {
	releaseShader();
}

void NodeShadable::applyShader(RenderOptions* renderOptions) {
	renderOptions->shader = renderOptions->overrideShader != nullptr ? renderOptions->overrideShader : shader;
}

void NodeShadable::releaseShader() {
	Shader* held = shader;
	// Cleared before the release, so a second call finds nothing and gives nothing back.
	shader = nullptr;
	if (held != nullptr) {
		held->release();
	}
}
