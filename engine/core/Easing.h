#pragma once
// Easing: the elastic ease-out curve used by timed fades.

namespace vesk {

class Easing {
public:
	// Elastic ease-out from b to b + c over the duration d at time t. Passing -1 for period,
	// amplitude or shift selects its default (0.3 d, c and period / 4).
	static float easeOutElastic(float t, float b, float c, float d, float period = -1.f, float amplitude = -1.f,
	                            float shift = -1.f);
};

} // namespace vesk
