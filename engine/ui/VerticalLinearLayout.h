#pragma once
// VerticalLinearLayout: stacks its UI children from top to bottom (the first child on top),
// aligns the stack as a whole by its total height and each child by its own width. Children's
// margins and paddings are part of the sizes stacked. Depends on ui/LinearLayout.

#include "ui/LinearLayout.h"

class VerticalLinearLayout : public LinearLayout {
public:
	explicit VerticalLinearLayout(BulletWorld* world);

	// The sum of the children's heights, margins and paddings included.
	float getContentsHeight() override;
	// Places the last child first, at the bottom of the stack, and moves up child by child.
	void layoutChildren() override;
};
