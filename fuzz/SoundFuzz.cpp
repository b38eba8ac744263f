// Fuzzes the sound decoder with the bytes of a sound file: libsndfile opens them from memory and
// the buffer's decoding reads the samples, as it does for a file on disk.

#include "audio/OpenAL_Buffer.h"
#include "support/FuzzSupport.h"

#include <sndfile.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Memory {
	const uint8_t* data;
	sf_count_t size;
	sf_count_t at;
};

sf_count_t length(void* user) {
	return static_cast<Memory*>(user)->size;
}

sf_count_t seek(sf_count_t offset, int whence, void* user) {
	Memory& memory = *static_cast<Memory*>(user);
	const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? memory.at : memory.size;
	const sf_count_t to = base + offset;
	if (to < 0 || to > memory.size) {
		return -1;
	}
	memory.at = to;
	return to;
}

sf_count_t read(void* into, sf_count_t count, void* user) {
	Memory& memory = *static_cast<Memory*>(user);
	const sf_count_t n = std::max<sf_count_t>(0, std::min(count, memory.size - memory.at));
	if (n > 0) {
		std::memcpy(into, memory.data + memory.at, static_cast<size_t>(n));
	}
	memory.at += n;
	return n;
}

sf_count_t write(const void*, sf_count_t, void*) {
	return 0;
}

sf_count_t tell(void* user) {
	return static_cast<Memory*>(user)->at;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	SF_VIRTUAL_IO io{length, seek, read, write, tell};
	Memory memory{data, static_cast<sf_count_t>(size), 0};
	SF_INFO info{};
	SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
	if (file == nullptr) {
		return 0;
	}
	int count = -1;
	int16_t* samples = OpenAL_Buffer::decode(file, info, "fuzz", count);
	sf_close(file);
	fuzzing::require(count >= 0 && (samples == nullptr) == (count == 0), "samples exactly when counted");
	if (samples != nullptr) {
		fuzzing::require(count % info.channels == 0, "whole frames");
		// Divided, not multiplied: a file cut short reports the largest frame count libsndfile has,
		// which times the channels overflows.
		fuzzing::require(count / info.channels <= info.frames, "no more than the header promises");
		volatile int16_t last = samples[count - 1];
		(void)last;
	}
	std::free(samples);
	return 0;
}
