#pragma once
// Patch: one of the nine pieces of a nine-sliced texture, a rectangle [x0, x1) x [y0, y1) of its
// parent's pixels (rows counted from the top of the image) uploaded as a texture of its own.

#include "render/Texture.h"

class Texture_NineSliced;

class Patch : public Texture {
public:
	// The nine-sliced texture it is cut from; not counted.
	Texture* parent;
	int x0 = 0;
	int x1 = 0;
	int y0 = 0;
	int y1 = 0;

	explicit Patch(Texture_NineSliced* parent);

	// Copies the rectangle out of the parent's pixels (which must be in memory). An empty or
	// inverted rectangle, or one reaching past the parent image, is cut to what lies inside.
	void loadImageData() override;
};
