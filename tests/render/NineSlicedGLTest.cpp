// Nine-sliced textures on a real GL context: the guide scan, the nine rectangles and their
// pixels, reloading from kept pixels, and pictures too small for the guides.

#include "ImageFixtures.h"
#include "render/Patch.h"
#include "render/Texture_NineSliced.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using fixtures::readTexture;
using fixtures::textureLevelParameter;

namespace {

struct Range {
	int first, last; // inclusive; first > last for none
};

// A picture with a pattern inside and guides in row 0 and column 0: every byte of a guide pixel
// is 255 inside the given range and 0 outside it.
std::vector<unsigned char> guidedPixels(int width, int height, int channels, Range columns, Range rows) {
	// The pattern fills the picture, then row 0 and column 0 are overwritten with guides.
	std::vector<unsigned char> pixels = fixtures::patternPixels(width, height, channels);
	auto set = [&](int x, int y, bool opaque) {
		for (int c = 0; c < channels; ++c) {
			pixels[(static_cast<size_t>(y) * width + x) * channels + c] = opaque ? 255 : 0;
		}
	};
	// Row 0 carries the column guide, from x = 0 across.
	for (int x = 0; x < width; ++x) {
		set(x, 0, x >= columns.first && x <= columns.last);
	}
	// Column 0 carries the row guide from y = 1. Pixel (0,0) was already set by the row-0 pass.
	for (int y = 1; y < height; ++y) {
		set(0, y, y >= rows.first && y <= rows.last);
	}
	return pixels;
}

std::string writeGuided(const std::string& name, int width, int height, int channels, Range columns, Range rows) {
	// Written under nine/; the tests use the returned path.
	const std::string path = "nine/" + name + ".png";
	EXPECT_TRUE(fixtures::writePng(path, width, height, channels, guidedPixels(width, height, channels, columns, rows)));
	return path;
}

// first > last, so no pixel falls in this range.
const Range none{1, 0};

} // namespace

TEST(NineSliced, FindsTheStretchFromTheGuides) {
	// In the 10x10 case, guide columns 3..5 give stretchLeft 3 and stretchRight 6, one past the
	// guide, and rows 4..6 give top 4 and bottom 7. With no guide the stretch runs from 2 to size
	// - 1 (10x8: 2..9 and 2..7). Guide pixels before index 2 are ignored, the last column or row
	// is not scanned, and only the first run counts.
	const struct {
		const char* name;
		int width, height, channels;
		Range columns, rows;
		int left, right, top, bottom;
	} cases[] = {
	    {"10x10 rgba", 10, 10, 4, {3, 5}, {4, 6}, 3, 6, 4, 7},
	    {"guide starts at 2", 10, 10, 4, {2, 4}, {2, 3}, 2, 5, 2, 4},
	    {"no guide", 10, 8, 4, none, none, 2, 9, 2, 7},
	    {"guide before 2 is ignored", 10, 10, 4, {0, 1}, {1, 1}, 2, 9, 2, 9},
	    {"guide runs to the end", 8, 8, 4, {5, 7}, {3, 7}, 5, 7, 3, 7},
	    {"last column not scanned", 8, 8, 4, {7, 7}, {7, 7}, 2, 7, 2, 7},
	    {"first run only", 12, 6, 4, {3, 4}, {2, 2}, 3, 5, 2, 3},
	    {"3 wide, not scanned", 3, 10, 4, {0, 2}, {4, 6}, 2, 2, 4, 7},
	    {"3 high, not scanned", 10, 3, 4, {4, 6}, {0, 2}, 4, 7, 2, 2},
	    {"grey guides", 9, 9, 1, {3, 3}, {5, 6}, 3, 4, 5, 7},
	    {"rgb guides", 9, 9, 3, {4, 6}, none, 4, 7, 2, 8},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		Texture_NineSliced texture(writeGuided(c.name, c.width, c.height, c.channels, c.columns, c.rows), false, false);
		texture.load();
		EXPECT_EQ(texture.stretchLeft, c.left);
		EXPECT_EQ(texture.stretchRight, c.right);
		EXPECT_EQ(texture.stretchTop, c.top);
		EXPECT_EQ(texture.stretchBottom, c.bottom);
	}
}

TEST(NineSliced, CutsNinePatchesWithTheirOwnPixels) {
	const int W = 10, H = 10, channels = 4;
	const std::string path = writeGuided("patches", W, H, channels, {3, 5}, {4, 6});
	const std::vector<unsigned char> source = guidedPixels(W, H, channels, {3, 5}, {4, 6});
	Texture_NineSliced texture(path, false, false);
	texture.load();
	EXPECT_NE(texture.data, nullptr) << "a nine-sliced texture keeps its pixels";

	// The stretch 3..6 by 4..7 cuts x at 1, 3, 6, 10 and y at 1, 4, 7, 10. Column 0 and row 0 hold
	// guides, so patches start at 1. Patch 4, the centre, spans x 3..6 and y 4..7, giving 3x3.
	const struct {
		int x0, x1, y0, y1;
	} expected[9] = {{1, 3, 1, 4}, {3, 6, 1, 4}, {6, 10, 1, 4}, {1, 3, 4, 7}, {3, 6, 4, 7},
	                 {6, 10, 4, 7}, {1, 3, 7, 10}, {3, 6, 7, 10}, {6, 10, 7, 10}};
	for (int i = 0; i < 9; ++i) {
		SCOPED_TRACE("patch " + std::to_string(i));
		const Patch* patch = texture.patches[i];
		EXPECT_EQ(patch->parent, &texture);
		EXPECT_EQ(patch->x0, expected[i].x0);
		EXPECT_EQ(patch->x1, expected[i].x1);
		EXPECT_EQ(patch->y0, expected[i].y0);
		EXPECT_EQ(patch->y1, expected[i].y1);
		const int w = expected[i].x1 - expected[i].x0, h = expected[i].y1 - expected[i].y0;
		EXPECT_EQ(patch->width, w);
		EXPECT_EQ(patch->height, h);
		EXPECT_EQ(patch->channels, channels);
		EXPECT_EQ(patch->data, nullptr) << "a patch frees its copy after upload";
		ASSERT_TRUE(patch->loaded);
		// Copies the patch's pixels row by row from the source, so the read-back texture is
		// compared byte for byte.
		std::vector<unsigned char> cut;
		for (int y = expected[i].y0; y < expected[i].y1; ++y) {
			for (int x = expected[i].x0; x < expected[i].x1; ++x) {
				const auto* p = &source[(static_cast<size_t>(y) * W + x) * channels];
				cut.insert(cut.end(), p, p + channels);
			}
		}
		EXPECT_EQ(readTexture(patch->textureId, w, h, channels), cut);
	}
	expectNoGLError();
}

TEST(NineSliced, ReloadsFromKeptPixelsAndIgnoresASecondLoad) {
	const std::string path = writeGuided("reload", 10, 10, 4, {3, 5}, {4, 6});
	Texture_NineSliced texture(path, false, false);
	texture.load();
	GLuint ids[9];
	for (int i = 0; i < 9; ++i) {
		ids[i] = texture.patches[i]->textureId;
	}
	// A second load on a loaded texture keeps each patch's texture id.
	texture.load();
	for (int i = 0; i < 9; ++i) {
		EXPECT_EQ(texture.patches[i]->textureId, ids[i]) << "patch " << i;
	}

	{
		LogCapture log;
		texture.unload();
		// The last info line names the file being unloaded.
		EXPECT_EQ(log.texts(Log::Level::Info).back(), "Unloading texture: " + path);
	}
	EXPECT_FALSE(texture.loaded);
	EXPECT_EQ(texture.textureId, 0u);
	for (const Patch* patch : texture.patches) {
		EXPECT_FALSE(patch->loaded);
		EXPECT_EQ(patch->textureId, 0u);
	}
	// Unload frees the GL objects but keeps the parent's pixels.
	EXPECT_NE(texture.data, nullptr);

	// Once the file is deleted, any attempt to read it would log an error, so a clean load shows
	// the kept pixels were used.
	std::filesystem::remove(path);
	LogCapture log;
	texture.load();
	EXPECT_EQ(log.count(Log::Level::Error), 0u) << "no file access on reload";
	// The guides are rescanned from the kept pixels: stretchRight 6 and a centre patch 3 wide, as
	// from the file.
	EXPECT_EQ(texture.stretchRight, 6);
	EXPECT_EQ(texture.patches[4]->width, 3);
	for (const Patch* patch : texture.patches) {
		EXPECT_NE(patch->textureId, 0u);
	}
	expectNoGLError();
}

// Pictures narrower or lower than the guides need: the patches tile what lies inside (every
// column but the guide column, every row but the guide row), never with negative sizes or
// reads outside the picture.
TEST(NineSliced, PicturesTooSmallForTheGuidesGiveEmptyPatches) {
	const struct {
		int width, height;
	} sizes[] = {{1, 1}, {2, 2}, {1, 5}, {5, 1}, {2, 6}, {3, 3}};
	for (const auto& size : sizes) {
		const std::string name = "small " + std::to_string(size.width) + "x" + std::to_string(size.height);
		SCOPED_TRACE(name);
		Texture_NineSliced texture(writeGuided(name, size.width, size.height, 4, none, none), false, false);
		ASSERT_NO_THROW(texture.load());
		for (int row = 0; row < 3; ++row) {
			int rowWidth = 0;
			for (int column = 0; column < 3; ++column) {
				const Patch* patch = texture.patches[row * 3 + column];
				EXPECT_GE(patch->width, 0);
				EXPECT_GE(patch->height, 0);
				// GL's reported level-0 size must match the patch, including 0 for an empty patch.
				EXPECT_EQ(textureLevelParameter(patch->textureId, 0, GL_TEXTURE_WIDTH), patch->width);
				EXPECT_EQ(textureLevelParameter(patch->textureId, 0, GL_TEXTURE_HEIGHT), patch->height);
				rowWidth += patch->width;
			}
			EXPECT_EQ(rowWidth, size.width - 1) << "row " << row;
		}
		int columnHeight = 0;
		for (int row = 0; row < 3; ++row) {
			columnHeight += texture.patches[row * 3]->height;
		}
		EXPECT_EQ(columnHeight, size.height - 1);
		expectNoGLError(name.c_str());
	}

	// A file that cannot be decoded: reported, and nine empty patches.
	Texture_NineSliced missing("nine/missing.png", false, false);
	LogCapture log;
	ASSERT_NO_THROW(missing.load());
	// A failed decode logs exactly one error.
	EXPECT_EQ(log.count(Log::Level::Error), 1u);
	for (const Patch* patch : missing.patches) {
		EXPECT_EQ(patch->width, 0);
		EXPECT_EQ(patch->height, 0);
		// Even empty, each patch is marked loaded.
		EXPECT_TRUE(patch->loaded);
	}
	expectNoGLError("missing");
}
