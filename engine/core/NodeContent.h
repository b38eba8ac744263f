#pragma once
// NodeContent: marker base of the objects built from the JSON content.

#include "core/Node.h"

class NodeContent : public virtual Node {
public:
	NodeContent();
};
