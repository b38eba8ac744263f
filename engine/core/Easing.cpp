/*
 * Evaluates the elastic ease-out: a sine swing around b + c that shrinks by powers of two as t
 * nears d.
 */
#include "core/Easing.h"

#include <cmath>

namespace vesk {

float Easing::easeOutElastic(float t, float b, float c, float d, float period, float amplitude, float shift) {
	if (t == 0.f) {
		return b;
	}
	// From here t is a fraction of d, so t equal to d gives exactly b + c.
	t = t / d;
	if (t == 1.f) {
		return b + c;
	}
	if (period == -1.f) {
		period = d * 0.3f;
	}
	if (amplitude == -1.f) {
		amplitude = c;
	} else if (amplitude < std::fabs(c)) {
		amplitude = c;
	}
	if (shift == -1.f) {
		shift = period * 0.25f;
	}
	double result = amplitude * std::pow(2.0, -10.0 * t) * std::sin((t * d - shift) * 6.283184 / period) + c + b;
	return static_cast<float>(result);
}

} // namespace vesk
