/*
 * Implements the Canvas drawing calls and the colour helpers on a row-major pixel vector, pixel
 * (x, y) at index y * width + x. Drawing calls clip through inside(), and most write through set,
 * which drops anything off the canvas. blend composites straight-alpha colours over what is
 * stored, and draw and outline build on get and blend. The define compiles stb_image_write's
 * encoder into this file, which both writers use.
 */
#include "Canvas.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

// The casts keep only the low byte of each shift, so 0x336699 gives red 0x33, green 0x66 and blue
// 0x99.
Rgba hex(uint32_t rgb) {
	return Rgba{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), 255};
}

Rgba withAlpha(Rgba colour, uint8_t alpha) {
	colour.a = alpha;
	return colour;
}

Rgba mix(Rgba a, Rgba b, float t) {
	auto channel = [t](uint8_t x, uint8_t y) {
		// Rounded to nearest, so mixing 0 and 255 at t = 0.5 gives lround(127.5) = 128.
		return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
	};
	return Rgba{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill) {}

Rgba Canvas::get(int x, int y) const {
	return inside(x, y) ? pixels[static_cast<size_t>(y) * width + x] : Rgba{};
}

void Canvas::set(int x, int y, Rgba colour) {
	if (inside(x, y)) {
		pixels[static_cast<size_t>(y) * width + x] = colour;
	}
}

// The double modulo maps negative x into range as well: with width 64, x = -1 gives 63. Rows are
// not wrapped, so set still drops an out-of-range y.
void Canvas::setWrapped(int x, int y, Rgba colour) {
	set(((x % width) + width) % width, y, colour);
}

void Canvas::blend(int x, int y, Rgba colour) {
	if (!inside(x, y) || colour.a == 0) {
		return;
	}
	Rgba& target = pixels[static_cast<size_t>(y) * width + x];
	const float a = colour.a / 255.f;
	// Straight-alpha "over": the pixel below contributes its alpha times what the new colour
	// leaves uncovered. out is above zero because alpha 0 returned early. Half alpha (128) over an
	// opaque pixel gives out = 1, so alpha 255.
	const float below = target.a / 255.f * (1.f - a);
	const float out = a + below;
	auto channel = [&](uint8_t top, uint8_t bottom) {
		return static_cast<uint8_t>(std::lround((top * a + bottom * below) / out));
	};
	target = Rgba{channel(colour.r, target.r), channel(colour.g, target.g), channel(colour.b, target.b),
	              static_cast<uint8_t>(std::lround(out * 255.f))};
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba colour) {
	for (int j = y; j < y + h; j++) {
		for (int i = x; i < x + w; i++) {
			set(i, j, colour);
		}
	}
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgba colour) {
	const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
	const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
	// error carries both axes' distance. Each step moves in x, y or both, and the loop stops
	// exactly on the end point.
	int error = dx + dy;
	for (;;) {
		set(x0, y0, colour);
		if (x0 == x1 && y0 == y1) {
			return;
		}
		const int e2 = 2 * error;
		if (e2 >= dy) {
			error += dy;
			x0 += sx;
		}
		if (e2 <= dx) {
			error += dx;
			y0 += sy;
		}
	}
}

void Canvas::fillPolygon(const std::vector<float>& xy, Rgba colour) {
	const size_t n = xy.size() / 2;
	for (int y = 0; y < height; y++) {
		const float py = y + 0.5f;
		for (int x = 0; x < width; x++) {
			const float px = x + 0.5f;
			bool in = false;
			// j trails i, starting at the last vertex, so the closing edge is tested. Edges that
			// do not cross the row, horizontal ones included, are skipped before the division.
			for (size_t i = 0, j = n - 1; i < n; j = i++) {
				const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
				if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) {
					in = !in;
				}
			}
			if (in) {
				set(x, y, colour);
			}
		}
	}
}

void Canvas::draw(const Canvas& source, int x, int y) {
	for (int j = 0; j < source.height; j++) {
		for (int i = 0; i < source.width; i++) {
			blend(x + i, y + j, source.get(i, j));
		}
	}
}

void Canvas::outline(Rgba colour) {
	// Reads the copy, so pixels outlined in this pass never count as opaque neighbours and the
	// outline stays one pixel wide.
	const Canvas before = *this;
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			if (before.get(x, y).a != 0) {
				continue;
			}
			if (before.get(x - 1, y).a == 255 || before.get(x + 1, y).a == 255 || before.get(x, y - 1).a == 255 ||
			    before.get(x, y + 1).a == 255) {
				set(x, y, colour);
			}
		}
	}
}

Canvas Canvas::scaled(int factor) const {
	Canvas out(width * factor, height * factor);
	for (int y = 0; y < out.height; y++) {
		for (int x = 0; x < out.width; x++) {
			// Integer division picks the source pixel: with factor 3, output x 0 to 2 all read
			// source x 0.
			out.pixels[static_cast<size_t>(y) * out.width + x] = get(x / factor, y / factor);
		}
	}
	return out;
}

bool Canvas::writePng(const std::string& path) const {
	// stb's encoder gives the same bytes for the same pixels, so the committed files only change
	// when a picture does.
	return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

bool Canvas::writeJpg(const std::string& path, int quality) const {
	std::vector<uint8_t> rgb;
	rgb.reserve(pixels.size() * 3);
	for (const Rgba& p : pixels) {
		// Alpha is dropped, as JPEG stores no transparency.
		rgb.insert(rgb.end(), {p.r, p.g, p.b});
	}
	return stbi_write_jpg(path.c_str(), width, height, 3, rgb.data(), quality) != 0;
}
