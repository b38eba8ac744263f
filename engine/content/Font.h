#pragma once
// Font: a font file opened as a FreeType face, with the size and rendering settings it is to be
// used with, and the glyph objects it owns and loads with itself. The face opens in the
// constructor, through the library start-up opened (vesk::freetypeLibrary), and stays open until
// the font is deleted, which must happen before shut-down closes that library.
// Depends on core (resource interface, engine state, log), content/Glyph and FreeType.

#include "core/NodeResource.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

class Glyph;

class Font : public NodeResource {
public:
	// Null when the file could not be opened as a face.
	FT_Face face = nullptr;
	float scale = 1.f;
	// Unit of size: 0 percent, 1 any other unit, 2 pixels.
	int sizeUnit;
	// Owned.
	std::map<int, Glyph*> glyphs;
	bool antiAliased = false;
	// The size given, truncated toward zero.
	int size;

	// A face that cannot be opened is reported as the error "Couldn't load font: <path>"; the
	// font is usable without it.
	Font(std::string path, float size, bool autoRelease, int sizeUnit);
	~Font() override;

	Font(const Font&) = delete;
	Font& operator=(const Font&) = delete;

	void load() override;
	void unload() override;
};
