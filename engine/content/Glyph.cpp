/*
 * Glyph's constructor and destructor, defaulted out of line.
 */
#include "content/Glyph.h"

Glyph::Glyph() = default;

Glyph::~Glyph() = default;
