#include "BenchTiming.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>

namespace benchtiming {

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
	return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void keepLargeBlocksOnHeap() {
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
