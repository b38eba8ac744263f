/*
 * Places UI children in a vertical stack, positioned from the alignment offset of the layout.
 */
#include "ui/VerticalLinearLayout.h"

#include "core/Transform.h"

VerticalLinearLayout::VerticalLinearLayout(BulletWorld* world) : LinearLayout(world) {}

float VerticalLinearLayout::getContentsHeight() {
	float total = 0.f;
	for (NodeChild* wrapper : contents->children) {
		if (NodeUI* child = uiChildOf(wrapper)) {
			total += child->getHeight(true, true);
		}
	}
	return total;
}

void VerticalLinearLayout::layoutChildren() {
	const glm::vec3 offset = getAlignmentOffset();
	float y = offset.y;
	// For example, with 300 pixels of contents, alignment 1 starts at offset.y - 150 and alignment
	// 2 starts at offset.y - 300.
	if (verticalAlignment == 1) {
		y -= getContentsHeight() / 2.f;
	} else if (verticalAlignment == 2) {
		y -= getContentsHeight();
	}
	// Walks backwards, so the last child sits at the lowest y and the first child ends on top.
	// Each step moves up by the child's full height.
	for (size_t i = contents->children.size(); i-- > 0;) {
		NodeUI* child = uiChildOf(contents->children[i]);
		if (child == nullptr) {
			continue;
		}
		float x = offset.x;
		if (horizontalAlignment == 1) {
			x -= child->getWidth(true, true) / 2.f;
		} else if (horizontalAlignment == 2) {
			x -= child->getWidth(true, true);
		}
		contents->children[i]->transform->translate(x, y, 0.f, false);
		y += child->getHeight(true, true);
	}
}
