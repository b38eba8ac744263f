/*
 * Keeps its texture pinned with a reference count for its whole life and passes load and unload
 * straight to it before updating its own state.
 */
#include "render/TextureSampler.h"

#include "render/Texture.h"

TextureSampler::TextureSampler(Texture* texture, float u, float v, float width, float height)
    : NodeResource(true), texture(texture), width(width), height(height), u(u), v(v) {
	texture->incrementReferenceCount();
}

TextureSampler::~TextureSampler() { texture->release(); }

void TextureSampler::load() {
	texture->load();
	NodeResource::load();
}

void TextureSampler::unload() {
	texture->unload();
	NodeResource::unload();
}
