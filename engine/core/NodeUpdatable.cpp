/*
 * Tags the node updatable and stores a self pointer for update dispatch.
 */
#include "core/NodeUpdatable.h"

NodeUpdatable::NodeUpdatable() {
	typeFlags |= TypeUpdatable;
	updatable = this;
}
