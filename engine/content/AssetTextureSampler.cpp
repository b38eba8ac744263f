#include "content/AssetTextureSampler.h"

#include "content/AssetTexture.h"
#include "core/FileUtils.h"
#include "core/JsonUtils.h"
#include "core/Log.h"
#include "render/Texture.h"
#include "render/TextureSampler.h"

#include <json/json.h>

namespace {
// The definition's folder: its path up to its last slash or backslash, or the whole path.
std::string folderOf(const std::string& path) {
	const size_t separator = path.find_last_of("/\\");
	return separator == std::string::npos ? path : path.substr(0, separator);
}
} // namespace

AssetTextureSampler::AssetTextureSampler(Json::Value json, Scenario* scenario) : Asset(json, scenario) {
	readDefinition(readSrcPath(json, "NO_TEXTURE", "assets/textures/",
	                           "Could not parse texture sampler definition, using vorrid default",
	                           substituteDefinitionPath));
}

AssetTextureSampler::~AssetTextureSampler() {
	delete sampler;
}

AssetTextureSampler* AssetTextureSampler::create(Json::Value json, Scenario* scenario) {
	return new AssetTextureSampler(std::move(json), scenario);
}

void AssetTextureSampler::readDefinition(const std::string& path) {
	Json::Value root;
	std::string errors;
	if (!parseJson(readFile(path), root, errors)) {
		Log::warn("Texture sampler definition \"" + path + "\" could not be parsed: " + errors);
		return;
	}
	if (!root.isObject()) {
		Log::warn("Texture sampler definition \"" + path + "\" is not a JSON object.");
		return;
	}
	const std::string where = "\"" + path + "\"";
	const float u = jsonToFloat(findJsonMember(root, "u"), 0.f, where, "u");
	const float v = jsonToFloat(findJsonMember(root, "v"), 0.f, where, "v");
	const float width = jsonToFloat(findJsonMember(root, "w"), 256.f, where, "w");
	const float height = jsonToFloat(findJsonMember(root, "h"), 256.f, where, "h");

	// Without a usable "t" the built-in picture itself stands in: joined to the definition's
	// folder like a name, its path would point into a folder that does not exist.
	std::string imagePath = AssetTexture::substitutePath;
	const Json::Value* image = findJsonMember(root, "t");
	if (image != nullptr && image->isConvertibleTo(Json::stringValue)) {
		imagePath = contentPath(folderOf(path) + "/", image->asString());
	} else if (image != nullptr) {
		reportWrongJsonKind(where, "t", "a text", "\"" + imagePath + "\"");
	}

	sampler = new TextureSampler(new Texture(imagePath, true, true, true), u, v, width, height);
	sampler->load();
}

void AssetTextureSampler::load() {
	if (!loaded && sampler != nullptr) {
		sampler->load();
	}
	NodeLoadable::load();
}

void AssetTextureSampler::unload() {
	if (loaded && sampler != nullptr) {
		sampler->unload();
	}
	NodeLoadable::unload();
}
