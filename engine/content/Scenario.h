#pragma once
// Scenario: the content file, a JSON object whose "assets" array lists assets by type and id.
// It has every entry built through the asset-type registry, owns the assets, loads and unloads
// them together and answers look-ups by type and id. The first scenario of the process (and the
// first after the default assets were destroyed) also builds five built-in default assets, a
// texture, a texture sampler, a sound, a font and a mesh from "assets/engine basics/", that stand
// in when a typed look-up fails; they are not filed under any scenario, are loaded and unloaded
// by the resource manager, and deleted by the engine shut-down.
// Building a scenario needs a current GL context, the FreeType library of start-up and an OpenAL
// device (opened by the first sound), as the defaults are built at once.
// Depends on core (node interfaces, Event, EventManager, files, JSON utilities, log),
// content/Asset and the asset classes, and JsonCpp.

#include "core/NodeContent.h"
#include "core/NodeResource.h"

#include <json/value.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class Asset;
class AssetAudio;
class AssetFont;
class AssetMesh;
class AssetTexture;
class AssetTextureSampler;

namespace vesk {
class Event;
class EventManager;
} // namespace vesk

class Scenario : public virtual NodeContent, public virtual NodeResource {
public:
	using ConditionImplementations = std::map<std::string, std::function<bool(vesk::Event*)>>;

	// Consulted by conversation conditions, by event type; not owned, null unless set.
	ConditionImplementations* conditionImplementations = nullptr;
	// Owned; an empty event of type "__VARIABLES__".
	vesk::Event* variables;
	// Owned; nothing updates it yet.
	vesk::EventManager* eventManager;
	// The file's path as given.
	std::string src;
	// The whole parsed file.
	Json::Value root;
	// Owned; by type, then by id.
	std::map<std::string, std::map<std::string, Asset*>> assets;

	// The default assets, null until a scenario builds them and again once they are destroyed.
	static AssetTexture* defaultTexture;
	// Loaded with the others; no look-up returns it.
	static AssetTextureSampler* defaultTextureSampler;
	static AssetAudio* defaultAudio;
	static AssetFont* defaultFont;
	static AssetMesh* defaultMesh;
	// The five in creation order: texture, texture sampler, audio, font, mesh.
	static std::vector<Asset*> defaultAssets;

	// Reads the file at path and builds its assets (not loaded), and the default assets when they
	// do not exist. A file that cannot be read, or whose shape is wrong, is reported naming it;
	// the scenario then holds what could be read, and every look-up falls back to the defaults.
	explicit Scenario(std::string path);
	// Deletes the scenario's own assets, not the default ones.
	~Scenario() override;

	// Every asset, by type and then id in key order; a second load (or unload) does nothing.
	void load() override;
	void unload() override;

	// The asset filed under type and id, or null after a warning.
	Asset* getAsset(std::string type, std::string id);
	// The asset of that type and id, or, after the look-up's warning and a message of their own,
	// the default of their type. A missing mesh is an error, the others warnings.
	AssetTexture* getTexture(std::string id);
	AssetAudio* getAudio(std::string id);
	AssetFont* getFont(std::string id);
	AssetMesh* getMesh(std::string id);

	// Deletes the default assets, last first, and sets their statics back to null, so that the
	// next scenario (after a second start-up in the same process) builds them again. Called by
	// the engine shut-down while the GL context, FreeType and OpenAL still exist.
	static void destroyDefaultAssets();

	// Reads the text of a scenario file at path (the name its reports give): the parsed file into
	// root and the asset objects of its "assets" array, in order, into entries. What cannot be
	// read is reported as the constructor reports it and left out; false when the text is not
	// JSON. Builds nothing, so it needs no GL context.
	static bool parseScenario(const std::string& text, const std::string& path, Json::Value& root,
	                          std::vector<Json::Value>& entries);

	// How reports name the file of a scenario: ` in "<src>"`, or nothing without a scenario.
	static std::string inFile(const Scenario* scenario);

private:
	// Every asset, by type and then id in key order; null entries are skipped.
	void forEachAsset(const std::function<void(Asset*)>& visit);
	void buildDefaultAssets();
	void readAssets();
	// Files the asset under its type and id; an earlier asset there is deleted.
	void fileAsset(Asset* asset);
	// The asset of type and id as T, or the fallback after the look-up's warning and message.
	template <typename T>
	T* typedAsset(const char* type, const std::string& id, const char* kind, bool isError, T* fallback);
};
