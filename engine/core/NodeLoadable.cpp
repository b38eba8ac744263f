/*
 * Tags the node loadable with a self pointer; load and unload toggle loaded.
 */
#include "core/NodeLoadable.h"

NodeLoadable::NodeLoadable() {
	typeFlags |= TypeLoadable;
	loadable = this;
}

void NodeLoadable::load() { loaded = true; }

void NodeLoadable::unload() { loaded = false; }
