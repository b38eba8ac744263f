#pragma once
// AssetTextureSampler: the asset type "textureSampler": a sampler read from a definition file
// under "assets/textures/", a JSON object naming a rectangle ("u", "v", "w", "h") of an image
// ("t", relative to the definition's folder). The sampler and its texture are loaded as soon as
// the asset is built, so a GL context must be current. An entry without "src" gets the built-in
// definition; a definition that cannot be read leaves the asset without a sampler.
// Depends on content/Asset, content/AssetTexture (the built-in picture), core (files, JSON, log),
// render/Texture and render/TextureSampler.

#include "content/Asset.h"

class TextureSampler;

class AssetTextureSampler : public Asset {
public:
	// The built-in definition that stands in when an entry names none.
	static constexpr const char* substituteDefinitionPath = "assets/engine basics/img_vorrid.jpg.def";

	// What a definition file says: a rectangle and the path of its picture.
	struct Definition {
		float u = 0.f;
		float v = 0.f;
		float width = 256.f;
		float height = 256.f;
		std::string imagePath;
	};

	// Owned; null when the definition could not be read.
	TextureSampler* sampler = nullptr;

	// Member: "src" (default "NO_TEXTURE"), the definition file.
	AssetTextureSampler(Json::Value json, Scenario* scenario);
	~AssetTextureSampler() override;

	static AssetTextureSampler* create(Json::Value json, Scenario* scenario);

	void load() override;
	void unload() override;

	// Reads the text of the definition file at path (the folder "t" is relative to, and the name
	// the reports give) into definition. False, after a warning, when the text is not a JSON
	// object; members of the wrong kind are reported and keep their defaults. Needs no GL context.
	static bool parseDefinition(const std::string& text, const std::string& path, Definition& definition);
};
