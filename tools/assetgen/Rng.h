#pragma once
// Rng: the generator's own pseudo-random numbers (xorshift32), seeded per asset, so every run
// writes the same files whatever the platform's rand() does.

#include <cstdint>

class Rng {
public:
	explicit Rng(uint32_t seed) : state(seed == 0 ? 0x9e3779b9u : seed) {}

	uint32_t next() {
		state ^= state << 13;
		state ^= state >> 17;
		state ^= state << 5;
		return state;
	}
	// In [0, 1).
	float unit() { return static_cast<float>(next() >> 8) / 16777216.f; }
	// In [low, high).
	float range(float low, float high) { return low + (high - low) * unit(); }
	// In [0, count).
	int below(int count) { return static_cast<int>(next() % static_cast<uint32_t>(count)); }

private:
	uint32_t state;
};
