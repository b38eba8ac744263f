#pragma once
// Step: the per-tick time record every update receives (times in seconds).

#include "core/Node.h"

#include <cstdint>

class Step : public Node {
public:
	// Length of one tick: 1 / the configured frames per second.
	double targetFrameDuration = 0;
	// Clock reading of this tick.
	double time = 0;
	// deltaTime / targetFrameDuration, at most 1.
	double deltaTimeCorrection = 0;
	double lastTimeStamp = 0;
	// Seconds since the previous tick, at most targetFrameDuration.
	double deltaTime = 0;
	uint64_t cycles = 0;
	// deltaTime was negative.
	bool reverse = false;
};
