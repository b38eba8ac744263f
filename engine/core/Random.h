#pragma once
// Random numbers: Knuth's lagged-Fibonacci generator ran_array (The Art of Computer
// Programming, vol. 2, 3.6) with its improved initialisation ran_start. Process-wide state.

#include <cstdint>

namespace vesk {

constexpr int randomKK = 100;
constexpr int randomLL = 37;
constexpr int32_t randomMM = 1 << 30;
constexpr int randomTT = 70;
constexpr int randomQuality = 1009;

extern int32_t randomState[randomKK];
extern int32_t randomBuffer[randomQuality];
extern bool randomStarted;
extern uint32_t randomDraws;
extern int32_t randomTable[512];

// Fills aa[0..n-1] (n >= 100) and advances randomState.
void ranArray(int32_t aa[], int n);
// Initialises randomState from the low 30 bits of the seed and warms the generator up.
void ranStart(long seed);
// The start-up seeding: restarts the generator and fills randomTable.
void seedRNG(unsigned seed);
// One draw (Knuth's ran_arr_cycle): a value from 0 to 2^30 - 1.
int32_t randomInt();
// One draw scaled into [0, 1).
float randomFloat();

} // namespace vesk
