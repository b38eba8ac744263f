/*
 * Builds a texture sampler asset: it resolves the definition file's path (or the built-in one),
 * reads and parses the file into a Definition, then makes a sampler over a new Texture of the
 * named image and loads it at once. parseDefinition is static and touches no GL, so it can run
 * alone. Members it cannot read fall back to 0, 0, 256 and 256 and the built-in picture.
 */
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
	// "assets/textures/ui/a.def" gives "assets/textures/ui"; a name with no separator is returned
	// as it stands.
	const size_t separator = path.find_last_of("/\\");
	return separator == std::string::npos ? path : path.substr(0, separator);
}
} // namespace

AssetTextureSampler::AssetTextureSampler(Json::Value json, Scenario* scenario) : Asset(json, scenario) {
	const std::string path =
	    readSrcPath(json, "NO_TEXTURE", "assets/textures/",
	                "Could not parse texture sampler definition, using vorrid default", substituteDefinitionPath);
	Definition definition;
	// On a failed parse the constructor returns early, and sampler keeps its null default.
	if (!parseDefinition(readFile(path), path, definition)) {
		return;
	}
	sampler = new TextureSampler(new Texture(definition.imagePath, true, true, true), definition.u, definition.v,
	                             definition.width, definition.height);
	sampler->load();
}

AssetTextureSampler::~AssetTextureSampler() {
	delete sampler;
}

AssetTextureSampler* AssetTextureSampler::create(Json::Value json, Scenario* scenario) {
	return new AssetTextureSampler(std::move(json), scenario);
}

bool AssetTextureSampler::parseDefinition(const std::string& text, const std::string& path, Definition& definition) {
	Json::Value root;
	std::string errors;
	if (!parseContentJson(text, root, errors)) {
		Log::warn("Texture sampler definition \"" + path + "\" could not be parsed: " + errors);
		return false;
	}
	if (!root.isObject()) {
		Log::warn("Texture sampler definition \"" + path + "\" is not a JSON object.");
		return false;
	}
	const std::string where = "\"" + path + "\"";
	definition.u = jsonToFloat(findJsonMember(root, "u"), 0.f, where, "u");
	definition.v = jsonToFloat(findJsonMember(root, "v"), 0.f, where, "v");
	definition.width = jsonToFloat(findJsonMember(root, "w"), 256.f, where, "w");
	definition.height = jsonToFloat(findJsonMember(root, "h"), 256.f, where, "h");

	// Without a usable "t" the built-in picture itself stands in: joined to the definition's
	// folder like a name, its path would point into a folder that does not exist.
	definition.imagePath = AssetTexture::substitutePath;
	const Json::Value* image = findJsonMember(root, "t");
	// JsonCpp also counts numbers, booleans and null as convertible to text, so "t": 5 names the
	// file "5".
	if (image != nullptr && image->isConvertibleTo(Json::stringValue)) {
		// For example, the definition "assets/textures/ui/a.def" with "t": "a.png" passes
		// "assets/textures/ui/" and "a.png" to contentPath.
		definition.imagePath = contentPath(folderOf(path) + "/", image->asString());
	} else if (image != nullptr) {
		reportWrongJsonKind(where, "t", "a text", "\"" + definition.imagePath + "\"");
	}
	return true;
}

void AssetTextureSampler::load() {
	loadHeld(sampler);
}

void AssetTextureSampler::unload() {
	unloadHeld(sampler);
}
