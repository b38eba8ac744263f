/*
 * Builds a texture asset, picking a nine-sliced or a plain Texture from the entry's "nineSliced"
 * flag and passing the mipmap choice to either. Load and unload go through the shared held-object
 * helpers.
 */
#include "content/AssetTexture.h"

#include "render/Texture.h"
#include "render/Texture_NineSliced.h"

AssetTexture::AssetTexture(Json::Value json, Scenario* scenario) : Asset(json, scenario) {
	const std::string path =
	    readSrcPath(json, "NO_TEXTURE", "assets/textures/",
	                "Loaded texture without a src: Vorrid substitution in effect.", substitutePath);
	const bool nineSliced = readBool(json, "nineSliced", false);
	const bool useMipmaps = readBool(json, "generateMipmaps", true);
	if (nineSliced) {
		texture = new Texture_NineSliced(path, false, useMipmaps);
	} else {
		texture = new Texture(path, true, false, useMipmaps);
	}
}

AssetTexture::~AssetTexture() {
	delete texture;
}

AssetTexture* AssetTexture::create(Json::Value json, Scenario* scenario) {
	return new AssetTexture(std::move(json), scenario);
}

void AssetTexture::load() {
	loadHeld(texture);
}

void AssetTexture::unload() {
	unloadHeld(texture);
}
