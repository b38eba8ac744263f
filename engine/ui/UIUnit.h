#pragma once
// UIUnit: one measure of a UI box (a margin, a padding, a width or a height). It is a fixed number
// of pixels, a ratio of another unit (for instance of the parent's width), or an automatic size
// taken from the box's contents; the box computes the last two into measuredSize when it updates
// its sizes. Depends on core/Node.

#include "core/Node.h"

class UIUnit : public Node {
public:
	enum Type { PIXEL = 0, RATIONAL = 1, AUTO = 2 };

	// The unit a RATIONAL measure is a ratio of; not owned.
	UIUnit* referenceUnit = nullptr;
	// The size of a PIXEL measure.
	float value = 0.f;
	// The ratio of a RATIONAL measure.
	float rationalSize = 1.f;
	// The computed size of a RATIONAL or AUTO measure.
	float measuredSize = 0.f;
	int type = PIXEL;

	UIUnit() = default;

	// value for a PIXEL measure, else measuredSize.
	float getSize() const;
	// A PIXEL measure of px pixels; the ratio and the reference stay as they were.
	void setPixels(float px);
	// A RATIONAL measure of ratio times the reference, computed at the next measure().
	void setRatio(float ratio, UIUnit* reference);
	// For a RATIONAL measure: measuredSize = rationalSize times the reference's size. Nothing else.
	void measure();
};
