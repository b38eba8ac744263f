/*
 * Replaces the global operator new and delete, outside address-sanitizer builds, with malloc and
 * free wrappers. While a shared atomic flag is set, each operator new call adds one to a shared
 * count. start clears the count and then sets the flag; stop clears the flag and returns the
 * count.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t size) {
	if (counting) {
		++allocations;
	}
	// A zero-byte request asks malloc for one byte, so a successful new never returns null.
	if (void* p = std::malloc(size != 0 ? size : 1)) {
		return p;
	}
	throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
	return operator new(size);
}
void operator delete(void* p) noexcept {
	std::free(p);
}
void operator delete[](void* p) noexcept {
	std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
	std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
	std::free(p);
}
#endif

namespace AllocationCounter {

bool available() {
#ifdef __SANITIZE_ADDRESS__
	return false;
#else
	return true;
#endif
}

void start() {
	allocations = 0;
	counting = true;
}

long stop() {
	counting = false;
	return allocations;
}

} // namespace AllocationCounter
