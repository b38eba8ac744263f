#pragma once
// BenchTiming: how long a benchmark that compares two ways of drawing measures, read from its
// command line; and the clocks and figures the benchmarks share: the main thread's CPU time, the
// monotonic real time (comparable between processes of one machine), medians, and the process's
// peak resident memory, and the heap setting that keeps frame times comparable.
// Depends on the C and C++ standard libraries only.

#include <cstdint>
#include <functional>
#include <vector>

// The measuring of pairs of frames, one drawn each way, their order swapped every pair.
struct BenchTiming {
	// Real time spent measuring, with at least 10 pairs.
	double seconds = 4.0;
	// When above 0, exactly this many pairs instead.
	int frames = 0;

	// Reads the command line: "--seconds S" and "--frames F" here, every other argument through
	// `other`, given the argument's index, which it moves past any value it takes. False when an
	// argument is wrong (a value here when it is missing or not a number from 0 to 1e6).
	bool read(int argc, char** argv, const std::function<bool(int& i)>& other);
	// Whether `pairs` pairs measured since `start` (benchtiming::realSeconds) are enough.
	bool enough(int pairs, double start) const;
};

namespace benchtiming {

// The argument after argv[i] as a number from 0 to 1e6, with i moved onto it; false when there is
// none or it is no such number.
bool readValue(int argc, char** argv, int& i, double& value);

// CPU time of the calling thread, in seconds.
double threadSeconds();
// Monotonic real time, in seconds.
double realSeconds();
// Monotonic real time in nanoseconds (CLOCK_MONOTONIC, the same clock in every process).
std::int64_t monotonicNanoseconds();
// The middle value (the mean of the two middle ones for an even count); 0 for none.
double median(std::vector<double> values);
// The median of the ratios numerators[i] / denominators[i], of frames drawn side by side; the
// two lists are of one length.
double medianRatio(const std::vector<double>& numerators, const std::vector<double>& denominators);
// The driver allocates and frees large blocks every frame. With glibc's adaptive threshold those
// come fresh from mmap (page faults and copies) until some earlier, larger free raises it, so a
// loop's time would depend on what ran before it. A fixed threshold keeps them on the heap for
// both sides of a comparison alike.
void keepLargeBlocksOnHeap();
// VmHWM of /proc/self/status in kilobytes; -1 when it cannot be read.
long peakResidentKilobytes();

} // namespace benchtiming
