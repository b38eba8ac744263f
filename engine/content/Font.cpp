#include "content/Font.h"

#include "content/Glyph.h"
#include "core/EngineState.h"
#include "core/FileUtils.h"
#include "core/Log.h"

#include <climits>
#include <cmath>

namespace {
// Truncated toward zero; a size beyond the int range (which has no such int) is held at its end,
// and one that is not a number is 0.
int truncatedSize(float size) {
	if (std::isnan(size)) {
		return 0;
	}
	if (size >= static_cast<float>(INT_MAX)) {
		return INT_MAX;
	}
	if (size <= static_cast<float>(INT_MIN)) {
		return INT_MIN;
	}
	return static_cast<int>(size);
}
} // namespace

Font::Font(std::string path, float size, bool autoRelease, int sizeUnit)
    : NodeResource(autoRelease), sizeUnit(sizeUnit), size(truncatedSize(size)) {
	name = "Font " + path;
	// FreeType would wait for ever on a named pipe: only a regular file (or a missing one, which
	// FreeType reports) is opened.
	if (isSpecialFile(path) || FT_New_Face(vesk::freetypeLibrary, path.c_str(), 0, &face) != 0) {
		face = nullptr;
		Log::error("Couldn't load font: " + path);
	}
	scale = 1.f;
}

Font::~Font() {
	for (auto& entry : glyphs) {
		delete entry.second;
	}
	glyphs.clear();
	if (face != nullptr) {
		FT_Done_Face(face);
		face = nullptr;
	}
}

void Font::load() {
	if (!loaded) {
		for (auto& entry : glyphs) {
			if (entry.second != nullptr) {
				entry.second->load();
			}
		}
	}
	NodeResource::load();
}

void Font::unload() {
	if (loaded) {
		for (auto& entry : glyphs) {
			if (entry.second != nullptr) {
				entry.second->unload();
			}
		}
	}
	NodeResource::unload();
}
