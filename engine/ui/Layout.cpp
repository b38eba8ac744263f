/*
 * Runs the placement before NodeUI::update re-measures the box and clears layoutDirty.
 */
#include "ui/Layout.h"

Layout::Layout(BulletWorld* world) : NodeUI(world, false) {
	setBackgroundColour(0.f, 0.f, 0.f, 0.f);
}

void Layout::update(Step* step) {
	if (layoutDirty) {
		layoutChildren();
	}
	NodeUI::update(step);
}
