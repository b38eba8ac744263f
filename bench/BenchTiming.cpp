/*
 * Parses the timing options and decides when measuring stops. Also provides the shared Linux
 * clocks, medians, malloc tuning and peak-memory reading. read passes each argument it does not
 * know to the caller's callback, which may advance the index past values of its own.
 */
#include "BenchTiming.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <string>
#include <utility>

bool BenchTiming::read(int argc, char** argv, const std::function<bool(int& i)>& other) {
	for (int i = 1; i < argc; ++i) {
		const std::string argument = argv[i];
		// Both options take one number through readValue, which moves i onto the value so the loop
		// skips it.
		if (argument == "--seconds" || argument == "--frames") {
			double value = 0;
			if (!benchtiming::readValue(argc, argv, i, value)) {
				return false;
			}
			if (argument == "--seconds") {
				seconds = value;
			} else {
				frames = static_cast<int>(value);
			}
		} else if (!other(i)) {
			return false;
		}
	}
	return true;
}

bool BenchTiming::enough(int pairs, double start) const {
	// With frames above 0 it stops at exactly that many pairs. Otherwise it needs at least 10
	// pairs and the time limit, so --seconds 0 still measures 10 pairs.
	return frames > 0 ? pairs >= frames : pairs >= 10 && benchtiming::realSeconds() - start >= seconds;
}

namespace benchtiming {

bool readValue(int argc, char** argv, int& i, double& value) {
	if (i + 1 >= argc) {
		return false;
	}
	char* end = nullptr;
	value = std::strtod(argv[++i], &end);
	// Rejects trailing text such as "3x", negatives and values above 1e6; NaN fails both
	// comparisons.
	return *end == '\0' && value >= 0 && value <= 1e6;
}

double threadSeconds() {
	timespec t{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
	return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double realSeconds() {
	return static_cast<double>(monotonicNanoseconds()) * 1e-9;
}

std::int64_t monotonicNanoseconds() {
	timespec t{};
	clock_gettime(CLOCK_MONOTONIC, &t);
	return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double median(std::vector<double> values) {
	if (values.empty()) {
		return 0;
	}
	std::sort(values.begin(), values.end());
	const size_t middle = values.size() / 2;
	// For the sorted values 1, 2, 5, 9, middle is 2 and the result is (2 + 5) / 2 = 3.5.
	return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianRatio(const std::vector<double>& numerators, const std::vector<double>& denominators) {
	std::vector<double> ratios;
	ratios.reserve(numerators.size());
	for (size_t i = 0; i < numerators.size(); ++i) {
		ratios.push_back(numerators[i] / denominators[i]);
	}
	return median(std::move(ratios));
}

void keepLargeBlocksOnHeap() {
	// 256 << 20 bytes is 256 MiB for the mmap threshold and 512 << 20 is 512 MiB for trimming.
	mallopt(M_MMAP_THRESHOLD, 256 << 20);
	mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

long peakResidentKilobytes() {
	std::FILE* status = std::fopen("/proc/self/status", "r");
	if (status == nullptr) {
		return -1;
	}
	char line[256];
	long kilobytes = -1;
	while (std::fgets(line, sizeof line, status) != nullptr) {
		if (std::strncmp(line, "VmHWM:", 6) == 0) {
			std::sscanf(line + 6, "%ld", &kilobytes);
			break;
		}
	}
	std::fclose(status);
	return kilobytes;
}

} // namespace benchtiming
