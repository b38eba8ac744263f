#pragma once
// TextureSampler: a named rectangle of a texture, its corner (u, v) and size (width, height) in
// the units of whatever defined it. The sampler holds one counted reference to its texture and
// forwards loading and unloading to it.

#include "core/NodeResource.h"

class Texture;

class TextureSampler : public virtual NodeResource {
public:
	// Counted: taken at construction, released at destruction.
	Texture* texture;
	float width;
	float height;
	float u;
	float v;

	// Note the argument order (corner first) differs from the field order (size first).
	TextureSampler(Texture* texture, float u, float v, float width, float height);
	~TextureSampler() override;

	TextureSampler(const TextureSampler&) = delete;
	TextureSampler& operator=(const TextureSampler&) = delete;

	// Loads the texture (a loaded texture stays as it is).
	void load() override;
	// Unloads the texture, also for its other holders.
	void unload() override;
};
