#include "render/Texture_NineSliced.h"

#include "core/Log.h"
#include "render/Patch.h"

#include <utility>

namespace {
// One guide, a row or column of count pixels, scanned from 2 up to count - 1: the first opaque
// position starts the stretch and the first position after its run ends it. A guide without an
// opaque pixel stretches from 2 to count - 1; one too short to scan leaves both at 2.
template <typename IsOpaque> void scanGuide(int count, IsOpaque isOpaque, int& stretchStart, int& stretchEnd) {
	stretchStart = 2;
	stretchEnd = 2;
	if (count - 1 <= 2) {
		return;
	}
	bool found = false;
	for (stretchEnd = 2; stretchEnd < count - 1; ++stretchEnd) {
		const bool opaque = isOpaque(stretchEnd);
		if (!found) {
			if (opaque) {
				found = true;
				stretchStart = stretchEnd;
			}
		} else if (!opaque) {
			break;
		}
	}
}
} // namespace

Texture_NineSliced::Texture_NineSliced(std::string src, bool autoRelease, bool useMipmaps)
    : NodeResource(autoRelease), Texture(std::move(src), true, autoRelease, useMipmaps) {
	for (Patch*& patch : patches) {
		patch = new Patch(this);
	}
}

Texture_NineSliced::~Texture_NineSliced() {
	for (Patch* patch : patches) {
		delete patch;
	}
}

void Texture_NineSliced::load() {
	const bool wasLoaded = loaded;
	Texture::load();
	if (wasLoaded) {
		return;
	}

	const int lastChannel = channels - 1;
	const bool hasPixels = data != nullptr && channels > 0;
	// Opaque: the pixel's last channel byte (alpha for RGBA) is 255.
	auto opaqueAt = [&](int x, int y) {
		return hasPixels && data[(static_cast<size_t>(y) * width + x) * channels + lastChannel] == 255;
	};
	scanGuide(hasPixels ? width : 0, [&](int x) { return opaqueAt(x, 0); }, stretchLeft, stretchRight);
	scanGuide(hasPixels ? height : 0, [&](int y) { return opaqueAt(0, y); }, stretchTop, stretchBottom);

	const int L = stretchLeft, R = stretchRight, T = stretchTop, B = stretchBottom;
	const int W = width, H = height;
	const int columns[3][2] = {{1, L}, {L, R}, {R, W}};
	const int rows[3][2] = {{1, T}, {T, B}, {B, H}};
	for (int i = 0; i < 9; ++i) {
		Patch* patch = patches[i];
		patch->x0 = columns[i % 3][0];
		patch->x1 = columns[i % 3][1];
		patch->y0 = rows[i / 3][0];
		patch->y1 = rows[i / 3][1];
		patch->load();
	}
}

void Texture_NineSliced::unload() {
	if (loaded) {
		for (Patch* patch : patches) {
			patch->unload();
		}
	}
	Texture::unload();
}
