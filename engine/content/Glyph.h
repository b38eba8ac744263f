#pragma once
// Glyph: one glyph object of a font, owned by the font and loaded and unloaded with it.
// Nothing makes glyphs yet, so it holds no data of its own. Depends on core/NodeLoadable.

#include "core/NodeLoadable.h"

class Glyph : public virtual NodeLoadable {
public:
	Glyph();
	~Glyph() override;
};
