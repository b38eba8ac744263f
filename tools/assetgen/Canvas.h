#pragma once
// Canvas: an RGBA picture of 8-bit channels that the picture makers draw into pixel by pixel,
// row 0 at the top, and that writes itself as PNG or JPEG through stb_image_write. Drawing
// outside the canvas is ignored, except where a call says that x wraps around (for pictures that
// tile horizontally). Depends on stb_image_write.

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
	uint8_t r = 0, g = 0, b = 0, a = 0;
};

// An opaque colour from 0xRRGGBB.
Rgba hex(uint32_t rgb);
// The colour with another alpha.
Rgba withAlpha(Rgba colour, uint8_t alpha);
// The straight mix of two colours, t = 0 gives a, 1 gives b (alpha mixed too).
Rgba mix(Rgba a, Rgba b, float t);

class Canvas {
public:
	int width;
	int height;
	std::vector<Rgba> pixels;

	Canvas(int width, int height, Rgba fill = Rgba{});

	bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
	// Transparent black outside.
	Rgba get(int x, int y) const;
	void set(int x, int y, Rgba colour);
	// x is taken modulo the width.
	void setWrapped(int x, int y, Rgba colour);
	// Paints colour over the pixel by its alpha ("over" compositing).
	void blend(int x, int y, Rgba colour);

	void fillRect(int x, int y, int w, int h, Rgba colour);
	// A one-pixel line (Bresenham).
	void line(int x0, int y0, int x1, int y1, Rgba colour);
	// A filled convex or concave polygon, even-odd rule at pixel centres.
	void fillPolygon(const std::vector<float>& xy, Rgba colour);
	// The source composited over this canvas with its top left corner at (x, y).
	void draw(const Canvas& source, int x, int y);
	// Gives every transparent pixel next to an opaque one (4-neighbourhood) the colour.
	void outline(Rgba colour);

	// Every pixel repeated factor times in both directions.
	Canvas scaled(int factor) const;

	// Both report failure by returning false.
	bool writePng(const std::string& path) const;
	// Opaque RGB; stb writes without chroma subsampling at quality 90 and above.
	bool writeJpg(const std::string& path, int quality) const;
};
