#pragma once
// PixelFont: a 5 x 7 pixel capital font of our own (letters, digits, a few signs) for the text
// on the pixel-art pictures; drawn at a whole-number scale so the letters stay crisp.
// Depends on Canvas.

#include "Canvas.h"

#include <string>

namespace PixelFont {

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;

// Width in pixels of the text at the scale, with one scaled pixel between letters.
int textWidth(const std::string& text, int scale);
// Draws the text with its top left corner at (x, y); characters without a glyph draw as blanks.
void drawText(Canvas& canvas, int x, int y, const std::string& text, Rgba colour, int scale);

} // namespace PixelFont
