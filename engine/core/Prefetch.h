#pragma once
// Prefetch hints: tell the processor that memory is about to be read, so that a walk over nodes
// that have left the cache (the graphics driver sweeps it between two draws) fetches them side by
// side instead of one miss after the other. A hint reads nothing, changes nothing and never
// faults, so a range may reach past the object it is about. Having no effect the compiler can
// see, a hint inside a function that is not inlined lets the compiler drop the whole call: the
// helpers here are always inlined, and so must be any function made of hints alone.
// Depends on nothing.

#include <cstddef>
#include <cstdint>

namespace Prefetch {

constexpr std::ptrdiff_t cacheLine = 64;

// Hints the bytes from address + from up to address + to.
[[gnu::always_inline]] inline void range(const void* address, std::ptrdiff_t from, std::ptrdiff_t to) {
	const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(address);
	for (std::ptrdiff_t offset = from; offset < to; offset += cacheLine) {
		__builtin_prefetch(reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(offset)));
	}
}

// Hints the whole of an object whose pointer is its start (a class's first, primary base part).
template <typename T> [[gnu::always_inline]] inline void object(const T* object) {
	range(object, 0, static_cast<std::ptrdiff_t>(sizeof(T)));
}

} // namespace Prefetch
