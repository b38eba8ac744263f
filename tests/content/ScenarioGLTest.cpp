// Scenarios on a real GL context: the five default assets built once from the built-in files and
// rebuilt only after they are destroyed, the "assets" array filed by type and id, files of every
// wrong shape reported with their name and read as far as they can be, the look-ups with their
// messages in order and their fallbacks, loading and unloading, and the committed content. Every
// scenario file is a fixture the tests write, except the committed one.

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "content/Asset.h"
#include "content/AssetAudio.h"
#include "content/AssetConversation.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "content/Condition.h"
#include "content/Conversation.h"
#include "content/Dialogue.h"
#include "content/Font.h"
#include "content/ScenarioFixtures.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "render/Texture.h"
#include "render/TextureSampler.h"
#include "render/TriMesh.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using fixtures::ScenarioTest;
using Entries = std::vector<std::pair<Log::Level, std::string>>;

// The (type, id) pairs filed in a scenario, in map order.
std::vector<std::pair<std::string, std::string>> filed(const Scenario& scenario) {
	// Walks type, then id, then asset; the result comes out ordered by type name and then id,
	// which is how the expected lists below are written.
	std::vector<std::pair<std::string, std::string>> keys;
	for (const auto& type : scenario.assets) {
		for (const auto& entry : type.second) {
			keys.emplace_back(type.first, entry.first);
		}
	}
	return keys;
}

// An asset type of the tests' own that counts how many of its assets are deleted.
struct CountedAsset : public Asset {
	// Counts destructor calls over all CountedAsset objects; ScopedCountedType resets it, so each
	// test reads its own total.
	static int deleted;
	std::string src;
	// Reads "src" as a text with "" as the fallback; it tells entries with the same id apart and
	// produces the "src" warning when the member has the wrong kind.
	CountedAsset(Json::Value json, Scenario* scenario) : Asset(json, scenario), src(readString(json, "src", "")) {}
	~CountedAsset() override { deleted++; }
};
int CountedAsset::deleted = 0;

// Registers "counted" for one test and erases it from Asset::assetTypes when the scope ends, so
// later tests find the type unregistered again.
struct ScopedCountedType {
	ScopedCountedType() {
		CountedAsset::deleted = 0;
		Asset::registerType(
		    "counted", [](Json::Value json, Scenario* scenario) -> Asset* { return new CountedAsset(json, scenario); });
	}
	~ScopedCountedType() { Asset::assetTypes.erase("counted"); }
};

// The warnings and errors logged, in order (reading a file also logs information).
Entries problems(const LogCapture& log) {
	Entries found;
	for (const auto& entry : log.entries) {
		// Only Info entries are dropped; warnings and errors keep their relative order, which the
		// look-up tests compare exactly.
		if (entry.first != Log::Level::Info) {
			found.push_back(entry);
		}
	}
	return found;
}

// Works in another folder while alive.
struct ScopedWorkingFolder {
	// Captured by the member initializer, which runs before the constructor body changes the
	// folder.
	std::filesystem::path previous = std::filesystem::current_path();
	explicit ScopedWorkingFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
	~ScopedWorkingFolder() { std::filesystem::current_path(previous); }
};

using ScenarioDeathTest = ScenarioTest;

} // namespace

TEST_F(ScenarioTest, TheFirstScenarioBuildsTheFiveDefaultsFromTheBuiltInFiles) {
	// An empty "assets" array adds nothing, so everything that exists afterwards comes from
	// building the defaults.
	const std::string path = writeScenario("defaults", R"({"assets": []})");
	LogCapture log;
	Scenario first(path);
	EXPECT_EQ(problems(log), Entries{});
	ASSERT_NE(Scenario::defaultTexture, nullptr);
	ASSERT_NE(Scenario::defaultTextureSampler, nullptr);
	ASSERT_NE(Scenario::defaultAudio, nullptr);
	ASSERT_NE(Scenario::defaultFont, nullptr);
	ASSERT_NE(Scenario::defaultMesh, nullptr);
	// The five statics appear in this vector in a fixed order: texture, sampler, audio, font,
	// mesh.
	EXPECT_EQ(Scenario::defaultAssets,
	          (std::vector<Asset*>{Scenario::defaultTexture, Scenario::defaultTextureSampler, Scenario::defaultAudio,
	                               Scenario::defaultFont, Scenario::defaultMesh}));
	for (Asset* asset : Scenario::defaultAssets) {
		EXPECT_EQ(asset->id, "DEFAULT");
		// Each default records the scenario that built it, here the first one.
		EXPECT_EQ(asset->scenario, &first);
		EXPECT_FALSE(asset->loaded);
	}
	// Not filed under their id: the scenario holds nothing.
	EXPECT_TRUE(first.assets.empty());

	// Each from its type's folder back into the built-in folder.
	EXPECT_EQ(Scenario::defaultTexture->texture->src, "assets/textures/../engine basics/img_vorrid.jpg");
	TextureSampler* sampler = Scenario::defaultTextureSampler->sampler;
	ASSERT_NE(sampler, nullptr);
	EXPECT_EQ(sampler->texture->src, "assets/textures/../engine basics/img_vorrid.jpg");
	// The sampler's rectangle is the u, v, w and h of the built-in definition, compared element by
	// element as 1, 2, 6, 5.
	EXPECT_EQ((std::vector<float>{sampler->u, sampler->v, sampler->width, sampler->height}),
	          (std::vector<float>(std::begin(fixtures::builtInSampler), std::end(fixtures::builtInSampler))));
	auto* sound = dynamic_cast<OpenAL_SoundSimple*>(Scenario::defaultAudio->sound);
	ASSERT_NE(sound, nullptr) << "a whole-file sound";
	EXPECT_EQ(sound->source->buffer->sampleCount, fixtures::builtInSoundFrames);
	EXPECT_FALSE(sound->source->positional);
	EXPECT_EQ(sound->category, "other");
	Font* font = Scenario::defaultFont->font;
	ASSERT_NE(font->face, nullptr);
	EXPECT_EQ(font->size, 5);
	EXPECT_EQ(font->sizeUnit, 0);
	EXPECT_EQ(Scenario::defaultMesh->meshes.size(), static_cast<size_t>(fixtures::builtInMeshShapes));

	// A second scenario builds no more, and the defaults keep the first as theirs.
	const std::vector<Asset*> built = Scenario::defaultAssets;
	{
		// The second scenario reads the same file; it must neither build new defaults nor take
		// them over as its own.
		Scenario second(path);
		EXPECT_EQ(Scenario::defaultAssets, built);
		EXPECT_EQ(Scenario::defaultTexture, built[0]);
		for (Asset* asset : Scenario::defaultAssets) {
			EXPECT_EQ(asset->scenario, &first);
		}
	}
	// Nor does a scenario's end touch them.
	EXPECT_EQ(Scenario::defaultAssets, built);
	// The default font's face is still open after the second scenario is destroyed, so ending a
	// scenario leaves the defaults' contents in place.
	EXPECT_NE(Scenario::defaultFont->font->face, nullptr);
	expectNoGLError();
}

TEST_F(ScenarioTest, DestroyingTheDefaultsClearsTheirStaticsAndTheNextScenarioBuildsThemAgain) {
	const std::string path = writeScenario("rebuild", "{}");
	{
		Scenario first(path);
		ASSERT_EQ(Scenario::defaultAssets.size(), 5u);
	}
	// Only destroyDefaultAssets deletes the defaults and nulls every static, and that is what lets
	// the next scenario build them anew.
	Scenario::destroyDefaultAssets();
	fixtures::expectNoDefaultAssets();
	// Destroying nothing is harmless.
	Scenario::destroyDefaultAssets();

	LogCapture log;
	// The rebuilt defaults belong to the scenario that rebuilt them.
	Scenario again(path);
	ASSERT_EQ(Scenario::defaultAssets.size(), 5u);
	for (Asset* asset : Scenario::defaultAssets) {
		EXPECT_EQ(asset->scenario, &again);
	}
	// A look-up that falls back gets a live asset, which loads.
	AssetTexture* texture = again.getTexture("missing");
	// The fallback is the live default texture; it loads on demand into a real GL texture, 8
	// texels wide.
	ASSERT_EQ(texture, Scenario::defaultTexture);
	texture->load();
	EXPECT_TRUE(glIsTexture(texture->texture->textureId));
	EXPECT_EQ(texture->texture->width, 8);
	expectNoGLError();
}

TEST_F(ScenarioTest, EveryAssetIsBuiltThroughTheRegistryAndFiledByTypeAndId) {
	// The definition gives only "w", so a sampler width of 3 below must come from this file.
	fixtures::writeBytes("assets/textures/scenario/a.def", R"({"t": "a.png", "w": 3})");
	ASSERT_TRUE(fixtures::writePng("assets/textures/scenario/a.png", 3, 2, 3, fixtures::patternPixels(3, 2, 3)));
	std::filesystem::create_directories("assets/audio/scenario");
	ASSERT_TRUE(soundfixtures::writeRamp("assets/audio/scenario/music.wav", 1000, 2));
	fixtures::writeBytes("assets/meshes/scenario/one.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
	std::filesystem::copy_file(fixtures::systemFont, "assets/fonts/scenario.ttf",
	                           std::filesystem::copy_options::overwrite_existing);
	// The file begins with a // comment, so the reader accepts comments. Six types share the id
	// "A", which shows that ids only need to be unique within one type, and "B" adds a second
	// texture.
	const std::string path = writeScenario("every-type", R"(
	// Comments are allowed.
	{
		"title": "kept in root, not read",
		"assets": [
			{"id": "A", "type": "texture", "src": "scenario/a.png", "generateMipmaps": false},
			{"id": "A", "type": "textureSampler", "src": "scenario/a.def"},
			{"id": "A", "type": "audio", "src": "scenario/music.wav", "stream": true, "category": "music"},
			{"id": "A", "type": "font", "src": "scenario.ttf", "size": "16px"},
			{"id": "A", "type": "mesh", "src": "scenario/one.obj"},
			{"id": "A", "type": "conversation", "dialogue": [{"speaker": "Ada", "text": ["Hi"]}]},
			{"id": "B", "type": "texture", "src": "scenario/a.png"}
		]
	})");
	LogCapture log;
	Scenario scenario(path);
	EXPECT_EQ(problems(log), Entries{});
	// Seven entries, ordered by type name and then id; the six "A" entries do not collide because
	// each type files its own ids.
	EXPECT_EQ(filed(scenario), (std::vector<std::pair<std::string, std::string>>{{"audio", "A"},
	                                                                             {"conversation", "A"},
	                                                                             {"font", "A"},
	                                                                             {"mesh", "A"},
	                                                                             {"texture", "A"},
	                                                                             {"texture", "B"},
	                                                                             {"textureSampler", "A"}}));
	for (const auto& type : scenario.assets) {
		for (const auto& entry : type.second) {
			EXPECT_EQ(entry.second->scenario, &scenario) << type.first;
			EXPECT_EQ(entry.second->type, type.first);
			EXPECT_EQ(entry.second->id, entry.first);
		}
	}
	EXPECT_EQ(scenario.src, path);
	// Members other than "assets" stay readable through root.
	EXPECT_EQ(scenario.root["title"].asString(), "kept in root, not read");
	// Entry options reach the built objects: generateMipmaps false turns mipmaps off, the sampler
	// takes w 3 from its .def, stream true gives a streaming sound in the "music" category, "16px"
	// gives size unit 2, and the one-face obj gives one mesh.
	EXPECT_FALSE(dynamic_cast<AssetTexture*>(scenario.assets["texture"]["A"])->texture->useMipmaps);
	EXPECT_EQ(dynamic_cast<AssetTextureSampler*>(scenario.assets["textureSampler"]["A"])->sampler->width, 3.f);
	auto* music = dynamic_cast<OpenAL_SoundStream*>(dynamic_cast<AssetAudio*>(scenario.assets["audio"]["A"])->sound);
	ASSERT_NE(music, nullptr);
	EXPECT_EQ(music->category, "music");
	EXPECT_EQ(dynamic_cast<AssetFont*>(scenario.assets["font"]["A"])->font->sizeUnit, 2);
	EXPECT_EQ(dynamic_cast<AssetMesh*>(scenario.assets["mesh"]["A"])->meshes.size(), 1u);
	Conversation* conversation = dynamic_cast<AssetConversation*>(scenario.assets["conversation"]["A"])->conversation;
	ASSERT_EQ(conversation->dialogue.size(), 1u);
	// The conversation takes the asset's id as its own.
	EXPECT_EQ(conversation->id, "A");

	// The scenario's other parts.
	EXPECT_EQ(scenario.conditionImplementations, nullptr);
	// A new scenario starts with an empty variables event tagged "__VARIABLES__", no queued
	// events, a reference count of 0 and autoRelease off.
	EXPECT_EQ(scenario.variables->tag, "__VARIABLES__");
	EXPECT_TRUE(scenario.variables->stringData.empty());
	EXPECT_TRUE(scenario.eventManager->events.empty());
	EXPECT_EQ(scenario.referenceCount, 0);
	EXPECT_FALSE(scenario.autoRelease);
	expectNoGLError();
}

TEST_F(ScenarioTest, ALaterDuplicateReplacesTheEarlierOneWhichIsDeleted) {
	ScopedCountedType counted;
	const std::string path = writeScenario("duplicates", R"({"assets": [
		{"id": "same", "type": "counted", "src": "first"},
		{"id": "same", "type": "counted", "src": "second"},
		{"id": "other", "type": "counted", "src": "kept"},
		{"id": "same", "type": "counted", "src": "third"}
	]})");
	LogCapture log;
	{
		Scenario scenario(path);
		// Two later entries replace "same": "first" is deleted when "second" arrives, and "second"
		// when "third" does, all during construction.
		EXPECT_EQ(CountedAsset::deleted, 2) << "both replaced assets are deleted at once";
		ASSERT_EQ(scenario.assets["counted"].size(), 2u);
		EXPECT_EQ(dynamic_cast<CountedAsset*>(scenario.assets["counted"]["same"])->src, "third");
		EXPECT_EQ(dynamic_cast<CountedAsset*>(scenario.assets["counted"]["other"])->src, "kept");
		const std::string replaced = "Scenario \"" + path +
		                             "\": asset \"same\" of type \"counted\" is listed again; the later entry "
		                             "replaces the earlier one.";
		// Each replacement logs its own warning, naming the file, the id and the type.
		EXPECT_EQ(log.texts(Log::Level::Warning), (std::vector<std::string>{replaced, replaced}));
	}
	// Destruction deletes the two held assets, "third" and "kept", which brings the total from 2
	// to 4.
	EXPECT_EQ(CountedAsset::deleted, 4) << "the scenario deletes what it holds";
}

TEST_F(ScenarioTest, FilesOfTheWrongShapeAreReportedWithTheirNameAndReadAsFarAsTheyCan) {
	ScopedCountedType counted;
	const struct {
		const char* name;
		std::string text;
		// Messages, with "<path>" standing for the file's path.
		Entries messages;
		std::vector<std::pair<std::string, std::string>> filed;
	} cases[] = {
	    {"empty object", "{}", {}, {}},
	    {"null", "null", {}, {}},
	    {"assets null", R"({"assets": null})", {}, {}},
	    {"empty assets", R"({"assets": []})", {}, {}},
	    {"array",
	     R"([{"id": "a", "type": "counted"}])",
	     {{Log::Level::Error, "Scenario \"<path>\" is not a JSON object; no asset is read."}},
	     {}},
	    {"text",
	     R"("assets")",
	     {{Log::Level::Error, "Scenario \"<path>\" is not a JSON object; no asset is read."}},
	     {}},
	    {"assets object",
	     R"({"assets": {"a": {"id": "a", "type": "counted"}}})",
	     {{Log::Level::Error, "Scenario \"<path>\": \"assets\" is not an array; no asset is read."}},
	     {}},
	    {"assets number",
	     R"({"assets": 3})",
	     {{Log::Level::Error, "Scenario \"<path>\": \"assets\" is not an array; no asset is read."}},
	     {}},
	    {"elements not objects",
	     R"({"assets": [1, {"id": "a", "type": "counted"}, "b", null, [{"id": "c"}]]})",
	     {{Log::Level::Error,
	       "Scenario \"<path>\": element 0 of \"assets\" is not a JSON object; asset not allocated."},
	      {Log::Level::Error,
	       "Scenario \"<path>\": element 2 of \"assets\" is not a JSON object; asset not allocated."},
	      {Log::Level::Error,
	       "Scenario \"<path>\": element 3 of \"assets\" is not a JSON object; asset not allocated."},
	      {Log::Level::Error,
	       "Scenario \"<path>\": element 4 of \"assets\" is not a JSON object; asset not allocated."}},
	     {{"counted", "a"}}},
	    {"unregistered type",
	     R"({"assets": [{"id": "a", "type": "Counted"}, {"id": "b", "type": "counted"}]})",
	     {{Log::Level::Error, "Asset type \"Counted\" is unregistered; asset not allocated."}},
	     {{"counted", "b"}}},
	    {"members of the wrong kind",
	     R"({"assets": [{"id": ["a"], "type": "counted", "src": {"x": 1}}]})",
	     {{Log::Level::Warning, "Asset entry in \"<path>\": \"id\" is not a text; \"NO_ID\" is used."},
	      {Log::Level::Warning,
	       "Asset \"NO_ID\" of type \"counted\" in \"<path>\": \"src\" is not a text; \"\" is used."}},
	     {{"counted", "NO_ID"}}},
	    {"a font size no number reads",
	     R"({"assets": [{"id": "f", "type": "font", "src": "../engine basics/OpenSans-Regular.ttf", "size": "px16"}]})",
	     {{Log::Level::Warning, "Asset \"f\" of type \"font\" in \"<path>\": \"size\" \"px16\" is not a size such as "
	                            "\"16px\", \"50%\" or \"12pt\"; \"5%\" is used."}},
	     {{"font", "f"}}},
	    {"a conversation whose dialogue is an object",
	     R"({"assets": [{"id": "c", "type": "conversation", "dialogue": {"a": {"speaker": "Ada"}}}]})",
	     {{Log::Level::Warning, "Conversation \"c\" in \"<path>\": \"dialogue\" is not an array; no element is used."}},
	     {{"conversation", "c"}}},
	};
	// Across the cases: null or a missing "assets" reads nothing without a message, while a root
	// that is no object or an "assets" that is no array is an error. Elements that are not objects
	// are errors by index, null at 3 included. Type names are case sensitive, so "Counted" is
	// unregistered, and an unreadable font size falls back to "5%".
	for (const auto& k : cases) {
		SCOPED_TRACE(k.name);
		// Each case gets a file name of its own, so the path in a message identifies the case.
		const std::string path = writeScenario(std::string("shape-") + k.name, k.text);
		Entries expected = k.messages;
		// Replaces the first "<path>", 6 characters, in each message; none of the messages holds
		// more than one.
		for (auto& message : expected) {
			const size_t at = message.second.find("<path>");
			if (at != std::string::npos) {
				message.second.replace(at, 6, path);
			}
		}
		LogCapture log;
		Scenario scenario(path);
		EXPECT_EQ(problems(log), expected);
		EXPECT_EQ(filed(scenario), k.filed);
		// Usable all the same: a look-up falls back to the default.
		log.clear();
		EXPECT_EQ(scenario.getTexture("x"), Scenario::defaultTexture);
		// Two warnings: one from the generic look-up of type and id, then one from the texture
		// look-up, as traced in the look-up test below.
		EXPECT_EQ(log.count(Log::Level::Warning), 2u);
	}
}

TEST_F(ScenarioTest, TextThatIsNotJsonIsAParseErrorAndLeavesTheScenarioEmpty) {
	const struct {
		const char* name;
		bool exists;
		std::string text;
		// Expected errors are compared by prefix only, since the parser's text goes on past the
		// position.
		std::vector<std::string> errorStarts;
	} cases[] = {
	    {"syntax error", true, R"({"assets": [{"id": "a",, }]})", {"JSON parse failed: * Line 1, Column 24"}},
	    {"empty", true, "", {"JSON parse failed: * Line 1, Column 1"}},
	    {"nested past the reader's limit",
	     true,
	     std::string(2000, '[') + std::string(2000, ']'),
	     {"JSON parse failed: "}},
	    {"missing",
	     false,
	     "",
	     {"File \"scenarios/missing.json\" could not be opened for reading.", "JSON parse failed: "}},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.name);
		// The missing case uses a path that is never written, so the failure to open comes first
		// and the parse error follows, two errors in that order.
		const std::string path = k.exists ? writeScenario(k.name, k.text) : "scenarios/missing.json";
		LogCapture log;
		Scenario scenario(path);
		const std::vector<std::string> errors = log.texts(Log::Level::Error);
		ASSERT_EQ(errors.size(), k.errorStarts.size());
		for (size_t i = 0; i < errors.size(); i++) {
			// The parse error names the file after its first words.
			std::string start = k.errorStarts[i];
			const std::string failed = "JSON parse failed: ";
			if (start.rfind(failed, 0) == 0) {
				start.insert(failed.size(), "\"" + path + "\": ");
			}
			EXPECT_EQ(errors[i].substr(0, start.size()), start);
		}
		EXPECT_EQ(log.count(Log::Level::Warning), 0u);
		EXPECT_TRUE(scenario.assets.empty());
		// A failed parse leaves root null and files no asset, yet look-ups still fall back to the
		// defaults.
		EXPECT_TRUE(scenario.root.isNull());
		EXPECT_EQ(Scenario::defaultAssets.size(), 5u) << "the defaults are built before the file is read";
		EXPECT_EQ(scenario.getMesh("x"), Scenario::defaultMesh);
	}
}

TEST_F(ScenarioTest, LookUpsGiveTheAssetOrWarnTwiceInOrderAndFallBack) {
	std::filesystem::copy_file(fixtures::systemFont, "assets/fonts/lookup.ttf",
	                           std::filesystem::copy_options::overwrite_existing);
	ASSERT_TRUE(soundfixtures::writeRamp("assets/audio/lookup.wav", 100, 1));
	fixtures::writeBytes("assets/meshes/lookup.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
	// "T" is both a texture and a mesh, and "DEFAULT" names a real font entry, to show that
	// look-ups key on type and id together.
	const std::string path = writeScenario("lookups", R"({"assets": [
		{"id": "T", "type": "texture", "src": "t.png"},
		{"id": "S", "type": "audio", "src": "lookup.wav"},
		{"id": "DEFAULT", "type": "font", "src": "lookup.ttf"},
		{"id": "M", "type": "mesh", "src": "lookup.obj"},
		{"id": "T", "type": "mesh", "src": "lookup.obj"}
	]})");
	Scenario scenario(path);
	// The capture starts after the scenario is built, so only the messages of the look-ups are
	// compared.
	LogCapture log;

	// Found: that asset, and no message, also for an id that only the defaults carry elsewhere.
	EXPECT_EQ(scenario.getTexture("T"), scenario.assets["texture"]["T"]);
	EXPECT_EQ(scenario.getAudio("S"), scenario.assets["audio"]["S"]);
	EXPECT_EQ(scenario.getFont("DEFAULT"), scenario.assets["font"]["DEFAULT"]);
	// A filed font with the id "DEFAULT" wins over the static default font.
	EXPECT_NE(scenario.getFont("DEFAULT"), Scenario::defaultFont);
	EXPECT_EQ(scenario.getMesh("M"), scenario.assets["mesh"]["M"]);
	EXPECT_EQ(scenario.getMesh("T"), scenario.assets["mesh"]["T"]);
	EXPECT_EQ(scenario.getAsset("mesh", "T"), scenario.assets["mesh"]["T"]);
	EXPECT_EQ(problems(log), Entries{});

	const auto W = Log::Level::Warning;
	const auto E = Log::Level::Error;
	const struct {
		const char* name;
		// Each look-up is wrapped so that it runs only after the log is cleared for its case.
		std::function<Asset*()> lookUp;
		Asset* fallback;
		Entries messages;
	} cases[] = {
	    {"texture of a missing id",
	     [&] { return scenario.getTexture("X"); },
	     Scenario::defaultTexture,
	     {{W, "No asset with the id \"X\" found for type \"texture\"."}, {W, "Texture \"X\" not found."}}},
	    // The default is not filed under its id.
	    {"texture DEFAULT",
	     [&] { return scenario.getTexture("DEFAULT"); },
	     Scenario::defaultTexture,
	     {{W, "No asset with the id \"DEFAULT\" found for type \"texture\"."}, {W, "Texture \"DEFAULT\" not found."}}},
	    {"audio",
	     [&] { return scenario.getAudio("X"); },
	     Scenario::defaultAudio,
	     {{W, "No asset with the id \"X\" found for type \"audio\"."}, {W, "Audio \"X\" not found."}}},
	    {"font",
	     [&] { return scenario.getFont("X"); },
	     Scenario::defaultFont,
	     {{W, "No asset with the id \"X\" found for type \"font\"."}, {W, "Font \"X\" not found."}}},
	    // A missing mesh is an error.
	    {"mesh",
	     [&] { return scenario.getMesh("X"); },
	     Scenario::defaultMesh,
	     {{W, "No asset with the id \"X\" found for type \"mesh\"."}, {E, "Mesh \"X\" not found."}}},
	    {"no asset of the type",
	     [&] { return scenario.getAsset("textureSampler", "X"); },
	     nullptr,
	     {{W, "No asset of type \"textureSampler\" found."}}},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.name);
		log.clear();
		// The messages come in order: the generic warning about type and id first, then the typed
		// getter's own message, which is an error for meshes. getAsset on a type never filed
		// returns nullptr after a single warning.
		EXPECT_EQ(k.lookUp(), k.fallback);
		EXPECT_EQ(problems(log), k.messages);
	}

	// A scenario without the type at all names the type first.
	const std::string emptyPath = writeScenario("lookups-empty", R"({"assets": []})");
	Scenario empty(emptyPath);
	log.clear();
	// With no font type filed, the first warning names the missing type instead of the id; then
	// the font getter warns and falls back, even for "DEFAULT".
	EXPECT_EQ(empty.getFont("DEFAULT"), Scenario::defaultFont);
	EXPECT_EQ(problems(log), (Entries{{W, "No asset of type \"font\" found."}, {W, "Font \"DEFAULT\" not found."}}));
}

TEST_F(ScenarioDeathTest, AMissingMeshEndsTheProgramUnderTheErrorSwitch) {
	const std::string path = writeScenario("mesh-error", R"({"assets": []})");
	Scenario scenario(path);
	// EXPECT_DEATH runs the block in a child process, so setting Log::throwOnError there leaves
	// this process's flag unchanged; the child must end with the mesh message.
	EXPECT_DEATH(
	    {
		    Log::throwOnError = true;
		    scenario.getMesh("gone");
	    },
	    "Mesh \"gone\" not found.");
	// A missing texture only warns.
	Log::throwOnError = true;
	LogCapture log;
	// The switch is now on in this process, yet a missing texture still returns the default,
	// because its messages are warnings only.
	EXPECT_EQ(scenario.getTexture("gone"), Scenario::defaultTexture);
	// Switched off again so later tests run without it.
	Log::throwOnError = false;
}

TEST_F(ScenarioTest, LoadingTwiceLoadsOnceAndTheDefaultsAreLeftToTheResourceManager) {
	ASSERT_TRUE(fixtures::writePng("assets/textures/load/a.png", 3, 2, 3, fixtures::patternPixels(3, 2, 3)));
	const std::string path = writeScenario("load", R"({"assets": [
		{"id": "A", "type": "texture", "src": "load/a.png"},
		{"id": "B", "type": "mesh"},
		{"id": "C", "type": "conversation"}
	]})");
	Scenario scenario(path);
	auto* texture = dynamic_cast<AssetTexture*>(scenario.assets["texture"]["A"]);
	auto* mesh = dynamic_cast<AssetMesh*>(scenario.assets["mesh"]["B"]);

	// Unloading what is not loaded does nothing.
	scenario.unload();
	EXPECT_FALSE(scenario.loaded);
	EXPECT_TRUE(mesh->meshes[0]->loaded) << "meshes exist on the GPU from their construction";

	// load marks every filed asset as loaded, including the mesh that has no "src" and the
	// conversation that has no dialogue.
	scenario.load();
	EXPECT_TRUE(scenario.loaded);
	for (const auto& type : scenario.assets) {
		for (const auto& entry : type.second) {
			EXPECT_TRUE(entry.second->loaded) << type.first;
		}
	}
	const GLuint id = texture->texture->textureId;
	ASSERT_TRUE(glIsTexture(id));
	scenario.load();
	EXPECT_EQ(texture->texture->textureId, id) << "a second load does nothing";
	// Scenario::load leaves the defaults alone; in this file only ResourceManager::load loads
	// them.
	for (Asset* asset : Scenario::defaultAssets) {
		EXPECT_FALSE(asset->loaded);
	}

	scenario.unload();
	EXPECT_FALSE(scenario.loaded);
	EXPECT_FALSE(texture->loaded);
	// Unload frees the GL texture name and the mesh's GPU data, and the next load creates both
	// again.
	EXPECT_FALSE(glIsTexture(id));
	EXPECT_FALSE(mesh->meshes[0]->loaded);
	scenario.load();
	EXPECT_TRUE(glIsTexture(texture->texture->textureId));
	EXPECT_TRUE(mesh->meshes[0]->loaded);
	expectNoGLError();
}

TEST_F(ScenarioTest, ConversationsCarryTheScenarioFileAndAskItsConditionTable) {
	const std::string path = writeScenario("conversation", R"({"assets": [{
		"id": "talk", "type": "conversation",
		"dialogue": [{
			"speaker": "Ada",
			"triggers": [{"type": "wave", "args": {"scenario": {"type": "string", "value": "replaced"}}}],
			"conditions": [{"type": "hasKey"}, {"type": "unknown"}]
		}]
	}]})");
	Scenario scenario(path);
	Conversation* conversation =
	    dynamic_cast<AssetConversation*>(scenario.assets["conversation"]["talk"])->conversation;
	ASSERT_EQ(conversation->dialogue.size(), 1u);
	Dialogue* entry = conversation->dialogue[0];
	EXPECT_EQ(conversation->scenario, &scenario);
	EXPECT_EQ(entry->scenario, &scenario);
	ASSERT_EQ(entry->triggers.size(), 1u);
	// The explicit "scenario" argument "replaced" is overwritten with the scenario's path, so each
	// event carries the file it came from.
	EXPECT_EQ(entry->triggers[0]->stringData, (std::map<std::string, std::string>{{"scenario", path}}));
	ASSERT_EQ(entry->conditions.size(), 2u);
	EXPECT_EQ(entry->conditions[0]->event->stringData.at("scenario"), path);
	EXPECT_EQ(entry->conditions[0]->scenario, &scenario);

	LogCapture log;
	// The scenario has no condition table yet, so evaluation is false and logs an error even
	// though a scenario exists.
	EXPECT_FALSE(entry->conditions[0]->evaluate());
	EXPECT_EQ(log.texts(Log::Level::Error),
	          std::vector<std::string>{"No condition implementation found for condition hasKey"});

	// With a table, the implementation of the event's type decides and gets the event.
	vesk::Event* seen = nullptr;
	// Maps an event type to a function that receives the event and returns the result; the
	// scenario keeps only the table's address, so the table must outlive its use.
	Scenario::ConditionImplementations table = {{"hasKey", [&seen](vesk::Event* event) {
		                                             seen = event;
		                                             return true;
	                                             }}};
	scenario.conditionImplementations = &table;
	log.clear();
	EXPECT_TRUE(entry->conditions[0]->evaluate());
	EXPECT_EQ(seen, entry->conditions[0]->event);
	// The table has no entry for "unknown", so that condition still logs an error and is false.
	EXPECT_FALSE(entry->conditions[1]->evaluate());
	EXPECT_EQ(log.texts(Log::Level::Error),
	          std::vector<std::string>{"No condition implementation found for condition unknown"});
}

// The committed content builds every asset it lists, without a message, and loads.
TEST_F(ScenarioTest, TheCommittedScenarioBuildsAndLoadsEveryAsset) {
	const char* source = std::getenv("VESK_TEST_SOURCE_DIR");
	// The committed files are found through VESK_TEST_SOURCE_DIR, so the test needs that variable
	// set.
	ASSERT_NE(source, nullptr);
	{
		// The content's paths are relative to the folder that holds "assets".
		ScopedWorkingFolder sourceFolder(source);
		LogCapture log;
		Scenario scenario("assets/scenario.json");
		scenario.load();
		// Both loads are needed: the scenario loads its own assets, and ResourceManager loads the
		// defaults that are checked below.
		ResourceManager::load();
		EXPECT_EQ(problems(log), Entries{});
		size_t count = 0;
		for (const auto& type : scenario.assets) {
			for (const auto& entry : type.second) {
				count++;
				SCOPED_TRACE(type.first + " " + entry.first);
				EXPECT_TRUE(entry.second->loaded);
				if (auto* texture = dynamic_cast<AssetTexture*>(entry.second)) {
					EXPECT_GT(texture->texture->width, 0);
					EXPECT_TRUE(glIsTexture(texture->texture->textureId));
				} else if (auto* mesh = dynamic_cast<AssetMesh*>(entry.second)) {
					ASSERT_FALSE(mesh->meshes.empty());
					EXPECT_FALSE(mesh->meshes[0]->indices.empty());
				} else if (auto* font = dynamic_cast<AssetFont*>(entry.second)) {
					EXPECT_NE(font->font->face, nullptr);
				} else if (auto* audio = dynamic_cast<AssetAudio*>(entry.second)) {
					EXPECT_GT(audio->sound->source->buffer->sampleCount, 0);
				}
			}
		}
		// Equal counts show that no two entries share a type and id; a duplicate would replace the
		// earlier one and the count would drop.
		EXPECT_EQ(count, scenario.root["assets"].size()) << "every entry is filed under its own type and id";
		for (Asset* asset : Scenario::defaultAssets) {
			EXPECT_TRUE(asset->loaded);
		}
		EXPECT_GT(Scenario::defaultTexture->texture->width, 0);
		EXPECT_NE(Scenario::defaultTextureSampler->sampler, nullptr);
		EXPECT_GT(Scenario::defaultAudio->sound->source->buffer->sampleCount, 0);
		EXPECT_NE(Scenario::defaultFont->font->face, nullptr);
		EXPECT_FALSE(Scenario::defaultMesh->meshes.empty());
		// Everything is unloaded and the defaults destroyed inside the scope, while the working
		// folder is still the source folder.
		ResourceManager::unload();
		scenario.unload();
		Scenario::destroyDefaultAssets();
	}
	// GL errors are checked after all GL work, including the teardown done inside the scope.
	expectNoGLError();
}
