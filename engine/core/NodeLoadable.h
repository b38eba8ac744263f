#pragma once
// NodeLoadable: an object that owns GPU or device objects between load and unload.

#include "core/Node.h"

class NodeLoadable : public virtual Node {
public:
	bool loaded = false;

	NodeLoadable();

	// Base behaviour only keeps the loaded flag; overrides create and delete their objects.
	virtual void load();
	virtual void unload();
};
