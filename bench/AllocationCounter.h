#pragma once
// AllocationCounter: counts the C++ allocations (operator new) made between start and stop, so
// that the benchmark can show that the engine's frame allocates nothing once settled. The
// replacement operators live in their own file, where no caller sees them inline. Under the
// address sanitizer, which keeps its own operator new, nothing is counted.

namespace AllocationCounter {

// Whether counting works in this build.
bool available();
void start();
// The allocations since start.
long stop();

} // namespace AllocationCounter
