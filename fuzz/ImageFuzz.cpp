// Fuzzes the image decoder of textures with the bytes of an image file. The side limit is lower than
// a driver's (16384 on Mesa's llvmpipe) so that headers promising huge pictures cost little memory
// per run; the code path is the same.

#include "render/Texture.h"
#include "support/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	const int maxSide = 2048;
	int width = -1, height = -1, channels = -1;
	std::string problem;
	unsigned char* pixels =
	    Texture::decodeImage(std::vector<unsigned char>(data, data + size), maxSide, width, height, channels, problem);
	if (pixels == nullptr) {
		fuzzing::require(width == 0 && height == 0 && channels == 0, "an empty texture for a failure");
		fuzzing::require(!problem.empty(), "a reason for a failure");
		return 0;
	}
	fuzzing::require(width > 0 && width <= maxSide && height > 0 && height <= maxSide, "a size within the limit");
	fuzzing::require(channels >= 1 && channels <= 4, "1 to 4 channels");
	// Every pixel is there: the address sanitizer stops a read past the buffer.
	volatile unsigned char last = pixels[static_cast<size_t>(width) * height * channels - 1];
	(void)last;
	std::free(pixels);
	return 0;
}
