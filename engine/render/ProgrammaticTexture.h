#pragma once
// ProgrammaticTexture: a texture whose pixels are handed over by code instead of read from a
// file. The caller sets width, height and channels, then gives the pixels to setData, which
// re-creates the GL texture. Before any pixels arrive it loads as an empty 0 x 0 texture.

#include "render/Texture.h"

class ProgrammaticTexture : public Texture {
public:
	explicit ProgrammaticTexture(bool useMipmaps);

	// Takes ownership of pixels (from malloc), frees the buffer it replaces, and re-creates the GL
	// texture (unload, load) at the current width, height and channels.
	virtual void setData(unsigned char* pixels);

	// Creates the GL texture from what is in memory; never reads a file nor frees the pixels.
	void load() override;
};
