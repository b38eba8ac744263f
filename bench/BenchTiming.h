#pragma once
// BenchTiming: the clocks and figures the benchmarks share: the main thread's CPU time, the
// monotonic real time (comparable between processes of one machine), medians, and the process's
// peak resident memory, and the heap setting that keeps frame times comparable.
// Depends on the C library only.

#include <cstdint>
#include <vector>

namespace benchtiming {

// CPU time of the calling thread, in seconds.
double threadSeconds();
// Monotonic real time, in seconds.
double realSeconds();
// Monotonic real time in nanoseconds (CLOCK_MONOTONIC, the same clock in every process).
std::int64_t monotonicNanoseconds();
// The middle value (the mean of the two middle ones for an even count); 0 for none.
double median(std::vector<double> values);
// The driver allocates and frees large blocks every frame. With glibc's adaptive threshold those
// come fresh from mmap (page faults and copies) until some earlier, larger free raises it, so a
// loop's time would depend on what ran before it. A fixed threshold keeps them on the heap for
// both sides of a comparison alike.
void keepLargeBlocksOnHeap();
// VmHWM of /proc/self/status in kilobytes; -1 when it cannot be read.
long peakResidentKilobytes();

} // namespace benchtiming
