/*
 * Supplies the counting switch and counter, and on request routes Bullet's aligned allocations
 * through a counting malloc wrapper. Except under the address sanitizer, it also replaces global
 * operator new and delete, so each C++ allocation made while counting is on adds one to the same
 * counter.
 */
#include "support/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace allocationcounter {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

namespace {
void* countedBulletAlloc(std::size_t size) {
	if (counting) {
		++allocations;
	}
	return std::malloc(size);
}
} // namespace

void countBullet() {
	btAlignedAllocSetCustom(countedBulletAlloc, std::free);
}

void stopCountingBullet() {
	// Null hooks hand allocation back to Bullet's own default functions.
	btAlignedAllocSetCustom(nullptr, nullptr);
}

} // namespace allocationcounter

#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t size) {
	if (allocationcounter::counting) {
		++allocationcounter::allocations;
	}
	// malloc may return null for zero bytes; asking for at least one keeps a zero-size new from
	// throwing.
	if (void* p = std::malloc(size != 0 ? size : 1)) {
		return p;
	}
	throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
	return operator new(size);
}
// Every replaced new allocates with malloc, so each delete form releases with std::free.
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
