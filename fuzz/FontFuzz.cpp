// Fuzzes the font reader two ways with each input: its bytes as a font file (written to a file,
// since the face is opened from a path, through the FreeType library that start-up opens), and
// its text as the size of a font entry ("16px", "50%", "12pt"). Whatever the input, the font is
// made and deleted, and a size that reads is a finite number in one of the three units.

#include "content/AssetFont.h"
#include "content/Font.h"
#include "core/EngineState.h"
#include "support/FuzzSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	// Opened once, as start-up does, and left open: every face is closed before the run ends.
	static const bool opened = FT_Init_FreeType(&vesk::freetypeLibrary) == 0;
	fuzzing::require(opened, "the FreeType library");

	const std::string& path = fuzzing::inputFile(data, size);
	delete new Font(path, 12.f, false, AssetFont::Percent);

	float fontSize = -1.f;
	int unit = -1;
	if (AssetFont::parseSize(std::string(reinterpret_cast<const char*>(data), size), fontSize, unit)) {
		fuzzing::require(std::isfinite(fontSize), "a finite size");
		fuzzing::require(unit == AssetFont::Percent || unit == AssetFont::OtherUnit || unit == AssetFont::Pixels,
		                 "one of the three units");
	}
	return 0;
}
