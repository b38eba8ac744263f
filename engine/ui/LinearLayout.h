#pragma once
// LinearLayout: a layout with a horizontal and a vertical alignment (0 start, that is left or
// bottom; 1 centre; 2 end, that is right or top; anything else is taken as 0), sized by its
// contents until a caller gives it another size. Depends on ui/Layout and glm.

#include "ui/Layout.h"

#include <glm/vec3.hpp>

class LinearLayout : public Layout {
public:
	int horizontalAlignment = 0;
	int verticalAlignment = 0;

	explicit LinearLayout(BulletWorld* world);

	// The point of the content area the alignments refer to: (0, half or all of the width, ...)
	// per axis, without paddings and margins.
	glm::vec3 getAlignmentOffset();
};
