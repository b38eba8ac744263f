/*
 * Tags the node as a resource with a self pointer; release decrements the count and may delete an
 * auto-release object.
 */
#include "core/NodeResource.h"

NodeResource::NodeResource(bool autoRelease) : autoRelease(autoRelease) {
	typeFlags |= TypeResource;
	resource = this;
}

void NodeResource::incrementReferenceCount() { ++referenceCount; }

void NodeResource::release() {
	--referenceCount;
	if (autoRelease && (referenceCount == 0 || referenceCount == -1)) {
		delete static_cast<Node*>(this);
	}
}
