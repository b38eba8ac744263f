/*
 * Copies a rectangle of a nine-sliced texture's in-memory image, row by row, into a texture of its
 * own.
 */
#include "render/Patch.h"

#include "render/Texture_NineSliced.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

Patch::Patch(Texture_NineSliced* parent)
    : NodeResource(false), Texture("", false, false, parent->useMipmaps), parent(parent) {}

void Patch::loadImageData() {
	unloadImageData();
	// Only what lies inside the parent image is copied, so a small parent gives empty patches.
	const int left = std::clamp(x0, 0, parent->width);
	// Each far edge is clamped to at least its near edge: x0 = 5, x1 = 2 in a 10-wide image gives
	// width 0.
	const int right = std::clamp(x1, left, parent->width);
	const int top = std::clamp(y0, 0, parent->height);
	const int bottom = std::clamp(y1, top, parent->height);
	width = right - left;
	height = bottom - top;
	channels = parent->channels;
	updateSizes();
	// With no pixels, or no parent data, the patch keeps no data after the unload above.
	if (numBytes <= 0 || parent->data == nullptr) {
		return;
	}
	data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(numBytes)));
	if (data == nullptr) {
		return;
	}
	const size_t rowBytes = static_cast<size_t>(width) * channels;
	for (int y = top; y < bottom; ++y) {
		// Rows are tightly packed: row 3, left 2, parent width 10, 4 channels starts at byte (3 *
		// 10 + 2) * 4 = 128.
		const size_t from = (static_cast<size_t>(y) * parent->width + left) * channels;
		std::memcpy(data + static_cast<size_t>(y - top) * rowBytes, parent->data + from, rowBytes);
	}
}
