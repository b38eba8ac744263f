/*
 * Pixels arrive from code, so load builds the GL texture from memory alone, and setData rebuilds
 * it after swapping buffers.
 */
#include "render/ProgrammaticTexture.h"

#include <cstdlib>

ProgrammaticTexture::ProgrammaticTexture(bool useMipmaps) : NodeResource(true), Texture("", true, true, useMipmaps) {}

void ProgrammaticTexture::setData(unsigned char* pixels) {
	// Passing the current buffer again frees nothing and only re-uploads it.
	if (pixels != data) {
		std::free(data);
		data = pixels;
	}
	loadable->unload();
	loadable->load();
}

void ProgrammaticTexture::load() {
	if (!loaded) {
		genTextures();
	}
	NodeLoadable::load();
}
