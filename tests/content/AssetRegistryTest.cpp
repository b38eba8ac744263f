// The asset-type registry: the types filled in before main, registration clashes, building an
// entry through its type's factory, and what the base reads from every entry.

#include "content/Asset.h"
#include "content/AssetTexture.h"
#include "content/ContentFixtures.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An asset class of the tests' own, which only records what it was built from.
struct RecordingAsset : public Asset {
	Json::Value entry;
	RecordingAsset(Json::Value json, Scenario* scenario) : Asset(json, scenario), entry(json) {}
};

// Registers a type for one test and takes it out again, so the registry the other tests see is
// the one start-up filled.
struct ScopedType {
	std::string name;
	ScopedType(const std::string& name, Asset::Factory factory) : name(name) {
		EXPECT_TRUE(Asset::registerType(name, std::move(factory)));
	}
	~ScopedType() { Asset::assetTypes.erase(name); }
};

} // namespace

TEST(AssetRegistry, HoldsEveryTypeFromStartUp) {
	EXPECT_TRUE(Asset::typesRegistered);
	std::vector<std::string> names;
	for (const auto& entry : Asset::assetTypes) {
		names.push_back(entry.first);
	}
	EXPECT_EQ(names, (std::vector<std::string>{"audio", "conversation", "font", "mesh", "texture", "textureSampler"}));
}

TEST(AssetRegistry, ASecondRegistrationOfANameIsRefusedAndKeepsTheFirstFactory) {
	LogCapture log;
	int calls = 0;
	EXPECT_FALSE(Asset::registerType("texture", [&calls](Json::Value, Scenario*) -> Asset* {
		++calls;
		return nullptr;
	}));
	EXPECT_EQ(log.texts(Log::Level::Error),
	          std::vector<std::string>{"Asset type registration failed; type \"texture\" already registered."});

	std::unique_ptr<Asset> asset(Asset::createAsset(fixtures::json(R"({"type": "texture", "src": "a.png"})"), nullptr));
	EXPECT_NE(dynamic_cast<AssetTexture*>(asset.get()), nullptr);
	EXPECT_EQ(calls, 0);
}

TEST(AssetRegistry, RegisteringAllTypesAgainStopsAtTheFirstClash) {
	LogCapture log;
	const size_t before = Asset::assetTypes.size();
	EXPECT_FALSE(Asset::registerTypes());
	EXPECT_EQ(log.texts(Log::Level::Error),
	          std::vector<std::string>{"Asset type registration failed; type \"texture\" already registered."});
	EXPECT_EQ(Asset::assetTypes.size(), before);
}

// Assets read their scenario's file name for their reports, so the tests here, which have no GL
// context to build a scenario on, pass none; the scenario tests show that a scenario reaches the
// factories and its assets.
TEST(AssetRegistry, CreateHandsTheWholeEntryToTheFactoryOfItsType) {
	int calls = 0;
	ScopedType type("recording", [&calls](Json::Value json, Scenario* scenario) -> Asset* {
		++calls;
		return new RecordingAsset(json, scenario);
	});
	LogCapture log;
	const Json::Value entry = fixtures::json(R"({"type": "recording", "id": "one", "extra": [1, 2]})");
	std::unique_ptr<Asset> asset(Asset::createAsset(entry, nullptr));
	auto* recording = dynamic_cast<RecordingAsset*>(asset.get());
	ASSERT_NE(recording, nullptr);
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(recording->entry, entry);
	EXPECT_EQ(recording->id, "one");
	EXPECT_EQ(recording->type, "recording");
	EXPECT_TRUE(log.entries.empty());
}

TEST(AssetRegistry, EntriesOfNoRegisteredTypeAreReportedAndBuildNothing) {
	const struct {
		const char* entry;
		std::vector<std::string> errors;
		std::vector<std::string> warnings;
	} cases[] = {
	    // Names are compared with their letter case.
	    {R"({"type": "Texture", "src": "a.png"})",
	     {"Asset type \"Texture\" is unregistered; asset not allocated."},
	     {}},
	    {R"({"type": "texture "})", {"Asset type \"texture \" is unregistered; asset not allocated."}, {}},
	    {R"({"id": "a", "src": "a.png"})", {"Asset type \"NO_TYPE\" is unregistered; asset not allocated."}, {}},
	    {R"({"type": ["texture"]})",
	     {"Asset type \"NO_TYPE\" is unregistered; asset not allocated."},
	     {"Asset entry: \"type\" is not a text; \"NO_TYPE\" is used."}},
	    {R"(["texture"])", {"Asset entry is not a JSON object; asset not allocated."}, {}},
	    {R"("texture")", {"Asset entry is not a JSON object; asset not allocated."}, {}},
	    {"null", {"Asset entry is not a JSON object; asset not allocated."}, {}},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.entry);
		LogCapture log;
		EXPECT_EQ(Asset::createAsset(fixtures::json(k.entry), nullptr), nullptr);
		EXPECT_EQ(log.texts(Log::Level::Error), k.errors);
		EXPECT_EQ(log.texts(Log::Level::Warning), k.warnings);
	}
}

TEST(Asset, ReadsIdAndTypeWithJsonConversionsAndDefaults) {
	const struct {
		const char* entry;
		const char* id;
		const char* type;
		std::vector<std::string> warnings;
	} cases[] = {
	    {R"({"type": "recording", "id": "grass"})", "grass", "recording", {}},
	    {R"({"type": "recording"})", "NO_ID", "recording", {}},
	    {"{}", "NO_ID", "NO_TYPE", {}},
	    // Numbers and booleans read as their text; a member written as null reads as "".
	    {R"({"id": 7, "type": true})", "7", "true", {}},
	    {R"({"id": null})", "", "NO_TYPE", {}},
	    {R"({"id": {"x": 1}, "type": [1]})",
	     "NO_ID",
	     "NO_TYPE",
	     {"Asset entry: \"id\" is not a text; \"NO_ID\" is used.",
	      "Asset entry: \"type\" is not a text; \"NO_TYPE\" is used."}},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.entry);
		LogCapture log;
		RecordingAsset asset(fixtures::json(k.entry), nullptr);
		EXPECT_EQ(asset.id, k.id);
		EXPECT_EQ(asset.type, k.type);
		EXPECT_EQ(asset.scenario, nullptr);
		EXPECT_EQ(log.texts(Log::Level::Warning), k.warnings);
		EXPECT_EQ(log.count(Log::Level::Error), 0u);
	}
}
