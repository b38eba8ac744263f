#pragma once
// NodeUpdatable: an object that advances once per tick.

#include "core/Node.h"

class Step;

class NodeUpdatable : public virtual Node {
public:
	NodeUpdatable();

	virtual void update(Step* step) = 0;
};
