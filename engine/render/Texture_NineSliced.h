#pragma once
// Texture_NineSliced: an image that carries its own slicing guides. Its top pixel row and left
// pixel column are guides whose opaque stretch (last channel byte 255) marks the part that may
// stretch; the rest of the image is cut into nine Patch textures (four corners, four edges and the
// centre, in reading order) so that a renderer can keep the corners at their size and stretch the
// rest. The pixels always stay in memory, so a reload needs no file access.

#include "render/Texture.h"

#include <array>

class Patch;

class Texture_NineSliced : public Texture {
public:
	// Columns [stretchLeft, stretchRight) and rows [stretchTop, stretchBottom) stretch; rows are
	// counted from the top of the image.
	int stretchLeft = 2;
	int stretchRight = 2;
	int stretchTop = 2;
	int stretchBottom = 2;
	// Owned.
	std::array<Patch*, 9> patches;

	Texture_NineSliced(std::string src, bool autoRelease, bool useMipmaps);
	~Texture_NineSliced() override;

	// Loads the image, reads the guides and loads the nine patches; a loaded texture stays as it is.
	void load() override;
	// Unloads the patches and the texture; the pixels stay.
	void unload() override;
};
