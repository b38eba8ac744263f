#include "ui/LinearLayout.h"

namespace {
// The part of a size that an alignment skips: none at the start, half in the centre, all at the end.
float alignedPart(int alignment, float size) {
	switch (alignment) {
	case 1:
		return size / 2.f;
	case 2:
		return size;
	default:
		return 0.f;
	}
}
} // namespace

LinearLayout::LinearLayout(BulletWorld* world) : Layout(world) {
	setAutoresizeWidth();
	setAutoresizeHeight();
}

glm::vec3 LinearLayout::getAlignmentOffset() {
	return glm::vec3(alignedPart(horizontalAlignment, getWidth()), alignedPart(verticalAlignment, getHeight()), 0.f);
}
