#pragma once
// Layout: a UI box that places its UI children itself. It draws nothing of its own (transparent
// background), takes no mouse events, and runs its placement at every update where its layout was
// invalidated, before the box re-measures itself. Depends on ui/NodeUI.

#include "ui/NodeUI.h"

class Layout : public NodeUI {
public:
	explicit Layout(BulletWorld* world);

	// layoutChildren when the layout is dirty, then the box's own update.
	void update(Step* step) override;
	// Places the UI children through their wrapper Transforms.
	virtual void layoutChildren() = 0;
};
