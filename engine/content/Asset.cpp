/*
 * Holds the asset-type registry and the helpers that asset classes share. createAsset reads the
 * entry's "type", finds its factory and hands the whole entry on. The asset classes read their
 * members through readString, readBool and readSrcPath, whose reports name the asset through
 * describe. They pass load and unload through loadHeld and unloadHeld.
 */
#include "content/Asset.h"

#include "content/AssetAudio.h"
#include "content/AssetConversation.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "content/Scenario.h"
#include "core/JsonUtils.h"
#include "core/Log.h"

#include <algorithm>
#include <utility>

// In this order: the map exists before registerTypes fills it.
std::map<std::string, Asset::Factory> Asset::assetTypes;
// If a clash stops registerTypes, the types after it stay unregistered and this flag is false.
bool Asset::typesRegistered = Asset::registerTypes();

namespace {
// Names an entry whose id and type are not known yet.
std::string entryWhere(const Scenario* scenario) {
	return "Asset entry" + Scenario::inFile(scenario);
}
} // namespace

// describe cannot name an entry before its id and type are read, so these reports use entryWhere.
Asset::Asset(Json::Value json, Scenario* scenario)
    : scenario(scenario), id(jsonToString(findJsonMember(json, "id"), "NO_ID", entryWhere(scenario), "id")),
      type(jsonToString(findJsonMember(json, "type"), "NO_TYPE", entryWhere(scenario), "type")) {}

Asset::~Asset() {}

bool Asset::registerTypes() {
	// Every asset type, in registration order.
	const std::pair<const char*, Factory> types[] = {
	    {"texture", AssetTexture::create},
	    {"textureSampler", AssetTextureSampler::create},
	    {"audio", AssetAudio::create},
	    {"font", AssetFont::create},
	    {"conversation", AssetConversation::create},
	    {"mesh", AssetMesh::create},
	};
	for (const auto& entry : types) {
		if (!registerType(entry.first, entry.second)) {
			return false;
		}
	}
	return true;
}

bool Asset::registerType(std::string type, Factory factory) {
	// A duplicate leaves the first factory in place.
	if (assetTypes.count(type) != 0) {
		Log::error("Asset type registration failed; type \"" + type + "\" already registered.");
		return false;
	}
	assetTypes.emplace(std::move(type), std::move(factory));
	return true;
}

Asset* Asset::createAsset(Json::Value json, Scenario* scenario) {
	if (!json.isObject()) {
		Log::error("Asset entry is not a JSON object; asset not allocated.");
		return nullptr;
	}
	// A missing "type" gives "NO_TYPE", which has no factory and is reported as unregistered
	// below.
	const std::string type = jsonToString(findJsonMember(json, "type"), "NO_TYPE", entryWhere(scenario), "type");
	const auto found = assetTypes.find(type);
	if (found == assetTypes.end()) {
		Log::error("Asset type \"" + type + "\" is unregistered; asset not allocated.");
		return nullptr;
	}
	return found->second(std::move(json), scenario);
}

std::string Asset::describe() const {
	return "Asset \"" + id + "\" of type \"" + type + "\"" + Scenario::inFile(scenario);
}

std::string Asset::readString(const Json::Value& json, const char* key, const std::string& fallback) const {
	return jsonToString(findJsonMember(json, key), fallback, describe(), key);
}

bool Asset::readBool(const Json::Value& json, const char* key, bool fallback) const {
	return jsonToBool(findJsonMember(json, key), fallback, describe(), key);
}

std::string Asset::readSrcPath(const Json::Value& json, const std::string& sentinel, const std::string& folder,
                               const std::string& substituteWarning, const std::string& substitute) const {
	const std::string src = readString(json, "src", sentinel);
	// An explicit "src" equal to the sentinel is treated as a missing one.
	if (src == sentinel) {
		Log::warn(substituteWarning);
		return substitute;
	}
	return contentPath(folder, src);
}

void Asset::loadHeld(NodeLoadable* held) {
	// The asset's flag is checked before NodeLoadable::load runs, so a second load call does not
	// load the held object again.
	if (!loaded && held != nullptr) {
		held->load();
	}
	NodeLoadable::load();
}

void Asset::unloadHeld(NodeLoadable* held) {
	// The held object is unloaded only while the asset's flag says it is loaded.
	if (loaded && held != nullptr) {
		held->unload();
	}
	NodeLoadable::unload();
}

std::string Asset::contentPath(const std::string& folder, const std::string& name) {
	std::string path = folder + name;
	// The replacement starts after the folder, so only the name's backslashes change. Example:
	// "assets/audio/" plus "fx\boom.ogg" gives "assets/audio/fx/boom.ogg".
	std::replace(path.begin() + static_cast<std::ptrdiff_t>(folder.size()), path.end(), '\\', '/');
	return path;
}
