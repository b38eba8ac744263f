#include "Pictures.h"

#include "Atlas.h"
#include "Palette.h"
#include "PixelFont.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Palette;

namespace {

constexpr float pi = 3.14159265f;

// Ordered dithering: true where a pixel of a mix with weight t (0 to 1) takes the second colour.
bool ditherPick(int x, int y, float t) {
	static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
	return t * 16.f > bayer[y & 3][x & 3] + 0.5f;
}

// A dithered ramp through evenly spaced colour stops, t from 0 to 1.
Rgba ramp(const std::vector<Rgba>& stops, float t, int x, int y) {
	t = std::clamp(t, 0.f, 1.f) * static_cast<float>(stops.size() - 1);
	const size_t i = std::min(static_cast<size_t>(t), stops.size() - 2);
	return ditherPick(x, y, t - static_cast<float>(i)) ? stops[i + 1] : stops[i];
}

// Sprinkles single pixels of a colour over a region, about one in `every`.
void speckle(Canvas& c, const Region& r, Rgba colour, int every, uint32_t seed) {
	Rng rng(seed);
	for (int y = r.y; y < r.y + r.h; y++) {
		for (int x = r.x; x < r.x + r.w; x++) {
			if (rng.below(every) == 0) {
				c.set(x, y, colour);
			}
		}
	}
}

void fill(Canvas& c, const Region& r, Rgba colour) {
	c.fillRect(r.x, r.y, r.w, r.h, colour);
}

// A round cloud puff shaded from a white top to a blue-grey underside; later puffs cover
// earlier ones, so drawing back to front gives layered clouds.
void cloudPuff(Canvas& c, float cx, float cy, float r, bool wrapX) {
	const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
	const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
	for (int y = y0; y <= y1; y++) {
		for (int x = x0; x <= x1; x++) {
			const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
			if (dx * dx + dy * dy > 1.f) {
				continue;
			}
			// Light from the upper left.
			const float lit = -dy * 0.85f - dx * 0.3f;
			const Rgba colour = lit > 0.55f    ? cloudWhite
			                    : lit > -0.1f  ? cloudLight
			                    : lit > -0.55f ? cloudShade
			                                   : cloudShadow;
			if (wrapX) {
				c.setWrapped(x, y, colour);
			} else {
				c.set(x, y, colour);
			}
		}
	}
}

// The text on a transparent canvas with a margin around it, the lower half of each letter in the
// second colour.
Canvas twoToneText(const std::string& text, Rgba top, Rgba bottom, int scale, int margin) {
	const int height = PixelFont::glyphHeight * scale;
	Canvas layer(PixelFont::textWidth(text, scale) + 2 * margin, height + 2 * margin + 1);
	PixelFont::drawText(layer, margin, margin, text, top, scale);
	for (int j = margin + height / 2 + scale / 2; j < margin + height; j++) {
		for (int i = 0; i < layer.width; i++) {
			if (layer.get(i, j).a != 0) {
				layer.set(i, j, bottom);
			}
		}
	}
	return layer;
}

// Two-tone text with a one-pixel dark outline and a shadow one pixel further down, centred.
void outlinedText(Canvas& c, int y, const std::string& text, Rgba top, Rgba bottom, int scale) {
	Canvas layer = twoToneText(text, top, bottom, scale, 2);
	layer.outline(ink);
	Canvas shadow(layer.width, layer.height);
	for (int j = 0; j + 1 < layer.height; j++) {
		for (int i = 0; i < layer.width; i++) {
			if (layer.get(i, j).a != 0) {
				shadow.set(i, j + 1, withAlpha(ink, 170));
			}
		}
	}
	const int x = (c.width - layer.width) / 2;
	c.draw(shadow, x, y - 2);
	c.draw(layer, x, y - 2);
}

// Two-tone text centred on a splash picture, its top at y.
void splashName(Canvas& c, int y, const std::string& text, Rgba top, Rgba bottom) {
	const Canvas layer = twoToneText(text, top, bottom, 2, 0);
	c.draw(layer, (c.width - layer.width) / 2, y);
}

// The crystal of the engine's emblem: a six-sided gem, lit from the upper left.
void crystal(Canvas& c, float cx, float top, float bottom, float halfWidth) {
	const float shoulder = top + (bottom - top) * 0.35f;
	const Rgba faces[] = {hex(0xd9f4ff), hex(0x8fd6f5), hex(0x4fa6e0), hex(0x2f6fb8)};
	// Left upper, right upper, left lower, right lower facets.
	c.fillPolygon({cx, top, cx - halfWidth, shoulder, cx, shoulder + 4}, faces[0]);
	c.fillPolygon({cx, top, cx, shoulder + 4, cx + halfWidth, shoulder}, faces[1]);
	c.fillPolygon({cx - halfWidth, shoulder, cx, bottom, cx, shoulder + 4}, faces[2]);
	c.fillPolygon({cx, shoulder + 4, cx, bottom, cx + halfWidth, shoulder}, faces[3]);
}

} // namespace

namespace Pictures {

Canvas missingTexture() {
	// Eight-pixel squares line up with the JPEG blocks, so the edges stay sharp.
	Canvas c(64, 64);
	for (int y = 0; y < 64; y++) {
		for (int x = 0; x < 64; x++) {
			c.set(x, y, ((x / 8 + y / 8) % 2 == 0) ? hex(0xff00ff) : hex(0x000000));
		}
	}
	return c;
}

Canvas clouds() {
	// Flat bands of sky, each blending into the next over a two-row checker.
	Canvas c(64, 64);
	const Rgba bands[] = {skyDeep, skyHigh, skyMid, skyLow, skyHaze};
	constexpr int bandHeight = 9;
	for (int y = 0; y < 64; y++) {
		const int band = std::min(y / bandHeight, 4);
		const int next = std::min(band + 1, 4);
		const int row = y % bandHeight;
		for (int x = 0; x < 64; x++) {
			const bool blend = y < 4 * bandHeight && ((row == bandHeight - 2 && (x + y) % 4 == 0) ||
			                                          (row == bandHeight - 1 && (x + y) % 2 == 0));
			c.set(x, y, blend ? bands[next] : bands[band]);
		}
	}
	Rng rng(17);
	// Thin high streaks.
	for (int i = 0; i < 6; i++) {
		const int y = 6 + i * 3 + rng.below(2);
		const int x = i * 11 + rng.below(5);
		const int length = 5 + rng.below(7);
		for (int k = 0; k < length; k++) {
			c.setWrapped(x + k, y, y < 12 ? skyMid : skyLow);
		}
		c.setWrapped(x + 2, y - 1, y < 12 ? skyMid : skyLow);
	}
	// Puffy clouds in a band, each a cluster of puffs drawn back to front.
	for (int cluster = 0; cluster < 4; cluster++) {
		const float cx = cluster * 16.f + rng.range(-2.f, 2.f);
		const float cy = 27.f + rng.range(-3.f, 4.f);
		const int puffs = 3 + rng.below(2);
		for (int p = 0; p < puffs; p++) {
			cloudPuff(c, cx + rng.range(-6.f, 6.f), cy + rng.range(-2.f, 1.f), rng.range(2.5f, 4.5f), true);
		}
		cloudPuff(c, cx, cy + 1.f, 4.5f, true);
	}
	// The sea of clouds: rows of puffs, each row in front of the one above it.
	for (int row = 0; row < 5; row++) {
		const float y = 44.f + row * 4.5f;
		const float r = 3.5f + row * 0.8f;
		const float step = r * 1.6f;
		const int count = static_cast<int>(std::ceil(64.f / step));
		const float spacing = 64.f / static_cast<float>(count);
		for (int i = 0; i < count; i++) {
			cloudPuff(c, i * spacing + (row % 2) * spacing * 0.5f + rng.range(-1.f, 1.f), y + rng.range(-1.5f, 1.5f), r,
			          true);
		}
	}
	return c;
}

Canvas menu() {
	Canvas c(128, 128);
	outlinedText(c, 10, gameTitle, cream, gold, 3);

	// The pot with its grass.
	Canvas art(128, 128);
	const float potTop = 76.f, potBottom = 102.f;
	art.fillPolygon({46, potTop + 6, 82, potTop + 6, 77, potBottom, 51, potBottom}, clay);
	art.fillPolygon({46, potTop + 6, 52, potTop + 6, 55, potBottom, 51, potBottom}, clayLight);
	art.fillPolygon({74, potTop + 6, 82, potTop + 6, 77, potBottom, 72, potBottom}, clayDark);
	art.fillRect(42, static_cast<int>(potTop), 44, 7, clayLight);
	art.fillRect(42, static_cast<int>(potTop), 44, 2, clayHighlight);
	art.fillRect(42, static_cast<int>(potTop) + 6, 44, 1, clayDark);
	art.fillRect(49, 90, 30, 2, clayDark);
	Rng rng(5);
	for (int i = 0; i < 13; i++) {
		const float base = 46.f + i * 2.8f + rng.range(-0.5f, 0.5f);
		const float lean = rng.range(-7.f, 7.f);
		const float height = rng.range(18.f, 30.f);
		const Rgba colour = i % 3 == 0 ? grassLight : i % 3 == 1 ? grassMid : grassBright;
		art.fillPolygon({base - 2.f, potTop + 1, base + 2.f, potTop + 1, base + lean, potTop - height}, colour);
	}
	// The watering can above, tipped towards the grass, with drops falling from its rose.
	for (int t = 0; t < 2; t++) {
		art.line(93 + t, 47, 97 + t, 38, canDark);
		art.line(97, 37 + t, 107, 40 + t, canDark);
		art.line(107 + t, 40, 105 + t, 51, canDark);
	}
	art.fillPolygon({86, 44, 108, 50, 104, 66, 82, 60}, can);
	art.fillPolygon({86, 44, 108, 50, 107, 53, 85, 47}, canLight);
	art.fillPolygon({84, 52, 106, 58, 105, 61, 83, 55}, canBand);
	art.fillPolygon({84, 55, 68, 60, 68, 63, 83, 60}, canDark);
	art.fillPolygon({64, 57, 69, 58, 69, 65, 64, 66}, canDark);
	art.fillRect(65, 59, 1, 5, canLight);
	for (int d = 0; d < 8; d++) {
		const int x = 58 + (d % 3) * 3 - d / 4;
		const int y = 66 + d * 2 + (d % 2) * 3;
		art.fillRect(x, y, 1, 2, water);
	}
	art.outline(ink);
	c.draw(art, 0, 0);

	// The hint on a translucent ribbon.
	c.fillRect(0, 109, 128, 13, withAlpha(ink, 150));
	Canvas hint(128, 128);
	const std::string text = "CLICK TO PLAY";
	PixelFont::drawText(hint, (128 - PixelFont::textWidth(text, 1)) / 2, 112, text, cream, 1);
	c.draw(hint, 0, 0);
	return c;
}

Canvas environmentTexture() {
	Canvas c(Atlas::environmentSize, Atlas::environmentSize, hex(0x808080));
	// Grass seen from above: a mid green with darker and lighter blades and a few flowers.
	fill(c, Atlas::grassTop, grassMid);
	speckle(c, Atlas::grassTop, grassDark, 4, 1);
	speckle(c, Atlas::grassTop, grassLight, 5, 2);
	speckle(c, Atlas::grassTop, grassBright, 60, 3);
	// The edge of the turf: grass hanging over dirt.
	fill(c, Atlas::grassSide, dirt);
	speckle(c, Atlas::grassSide, dirtLight, 6, 5);
	{
		Rng rng(6);
		const Region& r = Atlas::grassSide;
		for (int x = r.x; x < r.x + r.w; x++) {
			const int hang = 5 + rng.below(4);
			for (int y = r.y; y < r.y + hang; y++) {
				c.set(x, y, y == r.y ? grassLight : (y == r.y + hang - 1 ? grassDark : grassMid));
			}
		}
	}
	fill(c, Atlas::dirt, dirt);
	speckle(c, Atlas::dirt, dirtDark, 4, 7);
	speckle(c, Atlas::dirt, dirtLight, 7, 8);
	fill(c, Atlas::rock, rock);
	speckle(c, Atlas::rock, rockLight, 5, 9);
	speckle(c, Atlas::rock, rockDark, 6, 10);
	fill(c, Atlas::rockDark, rockDark);
	speckle(c, Atlas::rockDark, rock, 6, 11);
	speckle(c, Atlas::rockDark, dirtDark, 8, 12);
	fill(c, Atlas::stone, stoneLight);
	speckle(c, Atlas::stone, rockLight, 4, 13);
	fill(c, Atlas::bark, wood);
	for (int x = Atlas::bark.x; x < Atlas::bark.x + Atlas::bark.w; x += 3) {
		c.fillRect(x, Atlas::bark.y, 1, Atlas::bark.h, woodDark);
	}
	fill(c, Atlas::leaves, grassDark);
	speckle(c, Atlas::leaves, grassMid, 3, 14);
	speckle(c, Atlas::leaves, grassLight, 9, 15);
	fill(c, Atlas::petalsPink, petalPink);
	fill(c, Atlas::petalsWhite, petalWhite);
	fill(c, Atlas::petalsYellow, petalYellow);
	fill(c, Atlas::stem, grassDark);
	return c;
}

Canvas potTexture() {
	Canvas c(Atlas::potSize, Atlas::potSize);
	const Region& rim = Atlas::potRim;
	fill(c, rim, clayLight);
	c.fillRect(rim.x, rim.y, rim.w, 2, clayHighlight);
	c.fillRect(rim.x, rim.y + rim.h - 1, rim.w, 1, clay);
	const Region& body = Atlas::potBody;
	fill(c, body, clay);
	// A darker band with a row of dots below the rim, and the foot.
	c.fillRect(body.x, body.y + 5, body.w, 3, clayDark);
	for (int x = body.x + 1; x < body.x + body.w; x += 4) {
		c.set(x, body.y + 6, clayHighlight);
	}
	c.fillRect(body.x, body.y + body.h - 3, body.w, 3, clayDark);
	speckle(c, body, clayLight, 18, 21);
	fill(c, Atlas::potSoil, soil);
	speckle(c, Atlas::potSoil, soilLight, 4, 22);
	fill(c, Atlas::potInside, clayDark);
	return c;
}

Canvas grassTexture() {
	// The blades sample a window of these rows that the scene's offset slides upwards while the
	// grass is watered: lush green at the top, through olive, to dry straw at the bottom.
	Canvas c(8, 32);
	for (int y = 0; y < 32; y++) {
		for (int x = 0; x < 8; x++) {
			Rgba colour;
			if (y < 16) {
				colour = (x == 3 || x == 4) ? grassLight : ((x + y) % 5 == 0 ? grassBright : grassMid);
			} else {
				colour = ramp({grassMid, grassOlive, straw, strawDark}, (y - 16) / 15.f, x, y);
				if ((x == 3 || x == 4) && y < 24) {
					colour = mix(colour, grassLight, 0.5f);
				}
			}
			c.set(x, y, colour);
		}
	}
	return c;
}

Canvas canTexture() {
	Canvas c(Atlas::canSize, Atlas::canSize);
	const Region& body = Atlas::canBody;
	fill(c, body, can);
	c.fillRect(body.x, body.y, body.w, 2, canShine);
	c.fillRect(body.x, body.y + 2, body.w, 1, canLight);
	c.fillRect(body.x, body.y + 6, body.w, 3, canBand);
	c.fillRect(body.x, body.y + 8, body.w, 1, canBandDark);
	c.fillRect(body.x, body.y + body.h - 2, body.w, 2, canDark);
	fill(c, Atlas::canTop, canLight);
	c.set(Atlas::canTop.x + 1, Atlas::canTop.y + 1, canShine);
	fill(c, Atlas::canSpout, canDark);
	return c;
}

Canvas engineSplash() {
	// Drawn at 128 x 64 and enlarged four times at the end, so the linear filtering of the splash
	// keeps square pixels.
	Canvas c(128, 64);
	// A ring around the crystal, its back half first.
	Canvas ring(128, 64);
	for (int i = 0; i < 360; i += 2) {
		const float a = i * pi / 180.f;
		const float x = 64.f + 26.f * std::cos(a), y = 22.f + 6.f * std::sin(a);
		if (std::sin(a) < 0.f) {
			ring.set(static_cast<int>(x), static_cast<int>(y), hex(0x6a7fd0));
		}
	}
	c.draw(ring, 0, 0);
	crystal(c, 64.f, 3.f, 40.f, 12.f);
	for (int i = 0; i < 360; i += 2) {
		const float a = i * pi / 180.f;
		const float x = 64.f + 26.f * std::cos(a), y = 22.f + 6.f * std::sin(a);
		if (std::sin(a) >= 0.f) {
			c.set(static_cast<int>(x), static_cast<int>(y), hex(0xb9c8ff));
		}
	}
	// Sparkles.
	for (const auto& [x, y] : std::vector<std::pair<int, int>>{{44, 8}, {86, 12}, {80, 34}}) {
		c.set(x, y, cream);
		c.set(x - 1, y, hex(0x9fb6ff));
		c.set(x + 1, y, hex(0x9fb6ff));
		c.set(x, y - 1, hex(0x9fb6ff));
		c.set(x, y + 1, hex(0x9fb6ff));
	}
	splashName(c, 45, "NIMBREL 2", hex(0xe6ecff), hex(0x9fb6ff));
	return c.scaled(4);
}

Canvas studioSplash() {
	Canvas c(128, 64);
	// Keep the outermost rows empty: the studio splash clamps its texture coordinates, which
	// repeats the edge rows over the rest of the quad.
	const Rgba stoneA = hex(0xb7a6d9), stoneB = hex(0x8c79b8), stoneC = hex(0x5f4d8c), roof = hex(0x7b4fb0);
	// The spire: a slender tower with a pointed roof and a window.
	c.fillPolygon({58, 40, 70, 40, 68, 14, 60, 14}, stoneB);
	c.fillPolygon({58, 40, 62, 40, 62, 14, 60, 14}, stoneA);
	c.fillPolygon({66, 40, 70, 40, 68, 14, 66, 14}, stoneC);
	c.fillPolygon({57, 15, 71, 15, 64, 2}, roof);
	c.fillPolygon({57, 15, 64, 15, 64, 2}, hex(0x9a6fd0));
	c.fillRect(63, 20, 2, 4, hex(0xffd97a));
	for (int y = 26; y < 40; y += 4) {
		c.fillRect(59, y, 10, 1, stoneC);
	}
	// Larkspur flowers at its foot.
	for (int i = 0; i < 6; i++) {
		const int x = 48 + i * 6 - (i > 2 ? -8 : 0);
		c.fillRect(x, 36, 1, 4, grassMid);
		c.fillRect(x - 1, 33, 3, 3, i % 2 == 0 ? hex(0x8f6ae0) : hex(0xb18cf0));
		c.set(x, 32, hex(0xd9c6ff));
	}
	// The lark, wings up, flying past the spire's top.
	const Rgba bird = hex(0xc98a4b), birdDark = hex(0x8a5a2e);
	c.fillPolygon({80, 14, 92, 12, 95, 14, 90, 17, 82, 17}, bird);
	c.fillPolygon({84, 14, 88, 4, 91, 13}, birdDark);
	c.fillPolygon({86, 15, 80, 7, 82, 15}, bird);
	c.fillPolygon({95, 13, 98, 14, 95, 15}, hex(0xe8b34a));
	c.fillPolygon({80, 15, 75, 13, 76, 17}, birdDark);
	c.set(93, 13, ink);
	splashName(c, 45, "LARKSPIRE", hex(0xf3ecff), hex(0xb18cf0));
	return c.scaled(4);
}

} // namespace Pictures
