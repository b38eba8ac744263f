/*
 * Holds the generator's process-wide state and its routines. ranStart turns a seed into
 * randomState, and ranArray emits a batch and advances that state. randomInt runs a whole
 * randomQuality batch per draw, keeps its first value, and starts with seed 314159 if nothing has
 * seeded the generator. seedRNG restarts the generator, churns randomTable 256 times, then folds
 * its first 256 entries into 0..255.
 */
#include "core/Random.h"

#include "core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vesk {

// The last 100 values of the lagged sequence; ranArray reads and rewrites them.
int32_t randomState[randomKK];
int32_t randomBuffer[randomQuality];
bool randomStarted = false;
uint32_t randomDraws = 0;
// After seedRNG, entries 256 to 511 repeat entries 0 to 255.
int32_t randomTable[512] = {};

namespace {
// Subtraction modulo 2^30; the operands are below 2^30, so 32 bits suffice, but the seed
// arithmetic below is done in 64 bits so that no intermediate value can overflow.
inline int32_t modDiff(int64_t x, int64_t y) { return static_cast<int32_t>((x - y) & (randomMM - 1)); }
} // namespace

void ranArray(int32_t aa[], int n) {
	int i, j;
	for (j = 0; j < randomKK; j++) {
		aa[j] = randomState[j];
	}
	// Each new value is aa[j-100] minus aa[j-37], modulo 2^30.
	for (; j < n; j++) {
		aa[j] = modDiff(aa[j - randomKK], aa[j - randomLL]);
	}
	// The new state holds the 100 values that would follow aa, computed without storing them in
	// aa.
	for (i = 0; i < randomLL; i++, j++) {
		randomState[i] = modDiff(aa[j - randomKK], aa[j - randomLL]);
	}
	for (; i < randomKK; i++, j++) {
		randomState[i] = modDiff(aa[j - randomKK], randomState[i - randomLL]);
	}
}

void ranStart(long seed) {
	constexpr int kk = randomKK, ll = randomLL;
	int64_t x[kk + kk - 1];
	// Clears bit 0 and the bits above 29, so the seed becomes even; for example, seed 0 gives 2.
	int64_t ss = (static_cast<int64_t>(seed) + 2) & (randomMM - 2);
	for (int j = 0; j < kk; j++) {
		x[j] = ss;
		ss <<= 1;
		if (ss >= randomMM) {
			ss -= randomMM - 2;
		}
	}
	x[1]++;
	ss = static_cast<int64_t>(seed) & (randomMM - 1);
	for (int t = randomTT - 1; t;) {
		for (int j = kk - 1; j > 0; j--) {
			x[j + j] = x[j];
			x[j + j - 1] = 0;
		}
		for (int j = kk + kk - 2; j >= kk; j--) {
			x[j - (kk - ll)] = modDiff(x[j - (kk - ll)], x[j]);
			x[j - kk] = modDiff(x[j - kk], x[j]);
		}
		if (ss & 1) {
			for (int j = kk; j > 0; j--) {
				x[j] = x[j - 1];
			}
			x[0] = x[kk];
			x[ll] = modDiff(x[ll], x[kk]);
		}
		if (ss) {
			ss >>= 1;
		} else {
			t--;
		}
	}
	int j;
	for (j = 0; j < ll; j++) {
		randomState[j + kk - ll] = static_cast<int32_t>(x[j]);
	}
	for (; j < kk; j++) {
		randomState[j - ll] = static_cast<int32_t>(x[j]);
	}
	int32_t scratch[kk + kk - 1];
	for (j = 0; j < 10; j++) {
		ranArray(scratch, kk + kk - 1);
	}
	randomStarted = true;
}

void seedRNG(unsigned seed) {
	randomDraws = 0;
	Log::info("Seeded RNG with: " + std::to_string(seed));
	ranStart(static_cast<long>(seed));
	for (int i = 0; i < 256; i++) {
		ranArray(randomTable, 256);
	}
	for (int i = 0; i < 256; i++) {
		// The values are masked to 0..2^30-1, so the remainder is always 0..255.
		int32_t v = randomTable[i] % 256;
		randomTable[i] = v;
		randomTable[i + 256] = v;
	}
}

int32_t randomInt() {
	randomDraws += 1;
	if (!randomStarted) {
		ranStart(314159);
	}
	ranArray(randomBuffer, randomQuality);
	randomBuffer[randomKK] = -1;
	return randomBuffer[0];
}

float randomFloat() {
	const float scaled = static_cast<float>(static_cast<double>(randomInt()) / static_cast<double>(randomMM));
	// A float has 24 bits of mantissa: the 32 draws nearest 2^30 would round up to 1.
	return std::min(scaled, std::nextafter(1.f, 0.f));
}

} // namespace vesk
