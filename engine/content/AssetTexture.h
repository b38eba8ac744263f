#pragma once
// AssetTexture: the asset type "texture": a texture of an image file under "assets/textures/",
// nine-sliced on request. The texture keeps its decoded pixels, so it reloads without reading the
// file again; it is decoded and uploaded when the asset loads. An entry without "src" gets the
// built-in picture. Depends on content/Asset, render/Texture and render/Texture_NineSliced.

#include "content/Asset.h"

class Texture;

class AssetTexture : public Asset {
public:
	// The built-in picture that stands in when an entry names none.
	static constexpr const char* substitutePath = "assets/engine basics/img_vorrid.jpg";

	// Owned; a Texture_NineSliced when the entry's "nineSliced" is true.
	Texture* texture;

	// Members: "src" (default "NO_TEXTURE"), "nineSliced" (false), "generateMipmaps" (true).
	AssetTexture(Json::Value json, Scenario* scenario);
	~AssetTexture() override;

	static AssetTexture* create(Json::Value json, Scenario* scenario);

	void load() override;
	void unload() override;
};
