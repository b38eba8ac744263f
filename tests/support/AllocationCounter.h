#pragma once
// AllocationCounter: counts the C++ allocations (operator new) and Bullet's (its aligned-allocation
// hook) made while counting is on, for the tests that check a steady state allocates nothing. A
// test program that uses it gets the counting operator new for all its code. The address
// sanitizer keeps its own operator new, and the graphics driver's compiler relies on it: there
// only Bullet's allocations are counted.

#include <atomic>

namespace allocationcounter {

extern std::atomic<bool> counting;
extern std::atomic<long> allocations;

// Bullet's allocations go through the counter from now on, until stopCountingBullet.
void countBullet();
void stopCountingBullet();

} // namespace allocationcounter
