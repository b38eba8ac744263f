/*
 * Builds a scenario from a content file. The constructor first makes the process-wide default
 * assets, once. It then parses the file into asset entries, creates each one through
 * Asset::createAsset, and files it by type and id, where a later duplicate replaces the earlier
 * one. Load and unload visit the filed assets when the state changes. The typed getters fall back
 * to the matching default, with a warning, or an error for meshes.
 */
#include "content/Scenario.h"

#include "content/Asset.h"
#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "core/ContainerUtils.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/FileUtils.h"
#include "core/JsonUtils.h"
#include "core/Log.h"

#include <json/json.h>

#include <utility>

AssetTexture* Scenario::defaultTexture = nullptr;
AssetTextureSampler* Scenario::defaultTextureSampler = nullptr;
AssetAudio* Scenario::defaultAudio = nullptr;
AssetFont* Scenario::defaultFont = nullptr;
AssetMesh* Scenario::defaultMesh = nullptr;
std::vector<Asset*> Scenario::defaultAssets;

namespace {
// Builds a default from its literal, once: a static already set is kept.
template <typename T>
void buildDefault(T*& slot, const char* literal, T* (*create)(Json::Value, Scenario*), Scenario* scenario) {
	// The defaults are statics shared by every scenario, so only the first scenario to get here
	// builds them, and passes itself as their scenario.
	if (slot != nullptr) {
		return;
	}
	Json::Value json;
	std::string errors;
	// The parse result is not checked; the literals are fixed in the code.
	parseContentJson(literal, json, errors);
	slot = create(json, scenario);
	// Listed in defaultAssets, which ResourceManager loads and unloads and destroyDefaultAssets
	// deletes; they are not filed in assets, so the scenario's destructor leaves them.
	Scenario::defaultAssets.push_back(slot);
}
} // namespace

Scenario::Scenario(std::string path)
    : NodeResource(false), variables(new vesk::Event("__VARIABLES__")), eventManager(new vesk::EventManager()),
      src(std::move(path)) {
	name = "Scenario " + src;
	buildDefaultAssets();
	readAssets();
}

Scenario::~Scenario() {
	forEachAsset([](Asset* asset) { delete asset; });
	assets.clear();
	delete variables;
	delete eventManager;
}

void Scenario::buildDefaultAssets() {
	// Each type's create puts its folder in front of "src", so all five lie in "assets/engine basics/".
	buildDefault(defaultTexture, R"({"id":"DEFAULT","type": "texture","src": "../engine basics/img_vorrid.jpg"})",
	             AssetTexture::create, this);
	buildDefault(defaultTextureSampler,
	             R"({"id":"DEFAULT","type": "textureSampler","src": "../engine basics/img_vorrid.jpg.def"})",
	             AssetTextureSampler::create, this);
	buildDefault(defaultAudio, R"({"id":"DEFAULT","type": "audio","src": "../engine basics/SCENE.ogg"})",
	             AssetAudio::create, this);
	buildDefault(defaultFont, R"({"id":"DEFAULT","type": "font","src": "../engine basics/OpenSans-Regular.ttf"})",
	             AssetFont::create, this);
	buildDefault(defaultMesh, R"({"id":"DEFAULT","type": "mesh","src": "../engine basics/Nimbrel2_logo.obj"})",
	             AssetMesh::create, this);
}

void Scenario::readAssets() {
	std::vector<Json::Value> entries;
	// The result is ignored: on a failure, entries is empty and root is null, so the scenario just
	// has no assets.
	parseScenario(readFile(src), src, root, entries);
	for (Json::Value& entry : entries) {
		// An entry for which createAsset returns null is skipped.
		if (Asset* asset = Asset::createAsset(std::move(entry), this)) {
			fileAsset(asset);
		}
	}
}

bool Scenario::parseScenario(const std::string& text, const std::string& path, Json::Value& root,
                             std::vector<Json::Value>& entries) {
	entries.clear();
	std::string errors;
	if (!parseContentJson(text, root, errors)) {
		root = Json::Value();
		Log::error(jsonParseFailure(path, errors));
		return false;
	}
	// JsonCpp refuses member and index access on values of other kinds: each shape is checked
	// before it is read. A file holding only null has no assets, like one without "assets".
	if (!root.isObject()) {
		if (!root.isNull()) {
			Log::error("Scenario \"" + path + "\" is not a JSON object; no asset is read.");
		}
		return true;
	}
	const Json::Value* list = findJsonMember(root, "assets");
	if (list == nullptr || list->isNull()) {
		return true;
	}
	if (!list->isArray()) {
		Log::error("Scenario \"" + path + "\": \"assets\" is not an array; no asset is read.");
		return true;
	}
	for (Json::ArrayIndex i = 0; i < list->size(); i++) {
		const Json::Value& element = (*list)[i];
		if (!element.isObject()) {
			Log::error("Scenario \"" + path + "\": element " + std::to_string(i) +
			           " of \"assets\" is not a JSON object; asset not allocated.");
			continue;
		}
		entries.push_back(element);
	}
	return true;
}

void Scenario::fileAsset(Asset* asset) {
	// operator[] creates the type's map and a null slot on first use, so a new id lands in an
	// empty slot.
	Asset*& slot = assets[asset->type][asset->id];
	if (slot != nullptr) {
		// The later entry takes the earlier one's place; nothing else knows the earlier one yet.
		Log::warn("Scenario \"" + src + "\": asset \"" + asset->id + "\" of type \"" + asset->type +
		          "\" is listed again; the later entry replaces the earlier one.");
		// Two "texture" entries with the id "bg": the first is filed, and the second deletes it
		// and takes its slot.
		delete slot;
	}
	slot = asset;
}

void Scenario::forEachAsset(const std::function<void(Asset*)>& visit) {
	for (auto& type : assets) {
		for (auto& entry : type.second) {
			if (entry.second != nullptr) {
				visit(entry.second);
			}
		}
	}
}

void Scenario::load() {
	if (!loaded) {
		// Runs only on a change from unloaded to loaded, so repeated calls do not load each asset
		// again.
		forEachAsset([](Asset* asset) { asset->load(); });
	}
	NodeResource::load();
}

void Scenario::unload() {
	if (loaded) {
		forEachAsset([](Asset* asset) { asset->unload(); });
	}
	NodeResource::unload();
}

Asset* Scenario::getAsset(std::string type, std::string id) {
	const auto ofType = assets.find(type);
	// A miss warns here, and typedAsset then logs its own message, so a missing asset gives two
	// log lines.
	if (ofType == assets.end()) {
		Log::warn("No asset of type \"" + type + "\" found.");
		return nullptr;
	}
	const auto found = ofType->second.find(id);
	if (found == ofType->second.end()) {
		Log::warn("No asset with the id \"" + id + "\" found for type \"" + type + "\".");
		return nullptr;
	}
	return found->second;
}

template <typename T>
T* Scenario::typedAsset(const char* type, const std::string& id, const char* kind, bool isError, T* fallback) {
	// An asset filed under the right type string but of another class also casts to null and gets
	// the fallback.
	T* asset = dynamic_cast<T*>(getAsset(type, id));
	if (asset != nullptr) {
		return asset;
	}
	const std::string message = std::string(kind) + " \"" + id + "\" not found.";
	if (isError) {
		Log::error(message);
	} else {
		Log::warn(message);
	}
	return fallback;
}

AssetTexture* Scenario::getTexture(std::string id) {
	return typedAsset("texture", id, "Texture", false, defaultTexture);
}

AssetAudio* Scenario::getAudio(std::string id) {
	return typedAsset("audio", id, "Audio", false, defaultAudio);
}

AssetFont* Scenario::getFont(std::string id) {
	return typedAsset("font", id, "Font", false, defaultFont);
}

AssetMesh* Scenario::getMesh(std::string id) {
	// Meshes are the only type whose absence is logged as an error; the other getters warn.
	return typedAsset("mesh", id, "Mesh", true, defaultMesh);
}

void Scenario::destroyDefaultAssets() {
	deleteLastFirst(defaultAssets);
	// Left set, they would point at deleted assets: the look-ups would return them, and the next
	// scenario would not build new ones.
	defaultTexture = nullptr;
	defaultTextureSampler = nullptr;
	defaultAudio = nullptr;
	defaultFont = nullptr;
	defaultMesh = nullptr;
}

std::string Scenario::inFile(const Scenario* scenario) {
	// A scenario at "levels/a.json" gives ' in "levels/a.json"', ready to append to a name; null
	// gives "".
	return scenario != nullptr ? " in \"" + scenario->src + "\"" : std::string();
}
