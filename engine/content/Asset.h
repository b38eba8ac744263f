#pragma once
// Asset: one entry of the content file, a JSON object with an "id" and a "type", from which an
// asset class builds what it holds (a texture, a sampler, a sound, a font, meshes or a
// conversation) and loads, unloads and deletes it. The asset-type registry maps each type name
// to the factory of its class, and createAsset builds an entry through it.
// The registry is filled before main by this module's own static initialisation: the map is
// defined before the flag whose initialiser fills it, in one file, and registerTypes names every
// type there, so no other file's initialisation order matters. Adding a type is one line in
// registerTypes.
// Depends on core (node interfaces, log, JSON utilities), content/Scenario (whose file its reports
// name), the asset classes it registers, and JsonCpp.

#include "core/NodeContent.h"
#include "core/NodeLoadable.h"

#include <json/value.h>

#include <functional>
#include <map>
#include <string>

class Scenario;

class Asset : public virtual NodeContent, public virtual NodeLoadable {
public:
	// Builds a new asset (owned by the caller) from an entry and the scenario building it, or null.
	using Factory = std::function<Asset*(Json::Value, Scenario*)>;

	// Type names (compared exactly, case included) and their factories.
	static std::map<std::string, Factory> assetTypes;
	// What registerTypes gave during static initialisation.
	static bool typesRegistered;

	// Not owned.
	Scenario* scenario;
	// The entry's "id" ("NO_ID" without one) and "type" ("NO_TYPE").
	std::string id;
	std::string type;

	Asset(Json::Value json, Scenario* scenario);
	~Asset() override = 0;

	// Adds a type; a name already registered keeps its first factory, and the clash is reported.
	static bool registerType(std::string type, Factory factory);
	// Registers every asset type in order, stopping at the first clash; true when all succeeded.
	static bool registerTypes();
	// Builds the entry through the factory of its "type"; an unregistered type (or an entry that
	// is not an object) is reported and gives null.
	static Asset* createAsset(Json::Value json, Scenario* scenario);

protected:
	// How messages name this asset: Asset "<id>" of type "<type>" in "<scenario file>" (without
	// the file when no scenario builds it).
	std::string describe() const;
	// A member of the entry with JsonCpp's conversions; absent gives fallback, a value of the
	// wrong kind is reported and gives fallback.
	std::string readString(const Json::Value& json, const char* key, const std::string& fallback) const;
	bool readBool(const Json::Value& json, const char* key, bool fallback) const;
	// The file named by "src" under folder; when "src" is missing or equals sentinel, warns with
	// substituteWarning and gives substitute.
	std::string readSrcPath(const Json::Value& json, const std::string& sentinel, const std::string& folder,
	                        const std::string& substituteWarning, const std::string& substitute) const;
	// load and unload of an asset holding one loadable object (or none): the object follows the
	// asset's own loaded flag, not its own.
	void loadHeld(NodeLoadable* held);
	void unloadHeld(NodeLoadable* held);
	// folder followed by name, every backslash of name read as a folder separator (content written
	// on Windows names sub-folders that way).
	static std::string contentPath(const std::string& folder, const std::string& name);
};
