/*
 * A UI measure is either a fixed pixel value or a ratio of another unit, computed on demand.
 * measure() updates only RATIONAL units.
 */
#include "ui/UIUnit.h"

float UIUnit::getSize() const {
	return type == PIXEL ? value : measuredSize;
}

void UIUnit::setPixels(float px) {
	type = PIXEL;
	value = px;
}

void UIUnit::setRatio(float ratio, UIUnit* reference) {
	type = RATIONAL;
	rationalSize = ratio;
	referenceUnit = reference;
}

void UIUnit::measure() {
	if (type == RATIONAL) {
		// For example, a ratio of 0.5 of an 800-pixel reference gives 400. The reference must be
		// non-null and already measured.
		measuredSize = rationalSize * referenceUnit->getSize();
	}
}
