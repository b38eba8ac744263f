// Fuzzes the reader of texture sampler definitions with the text of a definition file: whatever
// the text, the reader returns, and a definition it accepts has a rectangle of finite numbers and
// names a picture.

#include "content/AssetTextureSampler.h"
#include "support/FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	AssetTextureSampler::Definition definition;
	const std::string text(reinterpret_cast<const char*>(data), size);
	if (!AssetTextureSampler::parseDefinition(text, "assets/textures/sheet.png.def", definition)) {
		return 0;
	}
	fuzzing::require(std::isfinite(definition.u) && std::isfinite(definition.v) && std::isfinite(definition.width) &&
	                     std::isfinite(definition.height),
	                 "a rectangle of finite numbers");
	fuzzing::require(!definition.imagePath.empty(), "a picture named");
	return 0;
}
