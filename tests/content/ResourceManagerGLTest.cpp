// The resource manager over real default assets: the registered resources load before the
// defaults and unload after them, both any number of times, and destruct deletes every resource
// from the back, whatever its count, while the defaults stay.

#include "content/AssetTexture.h"
#include "content/ScenarioFixtures.h"
#include "render/Texture.h"
#include "support/GLEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::ScenarioTest;

// A resource that writes what happens to it into a shared journal, with whether the default
// texture was loaded at that moment.
struct JournalResource : public NodeResource {
	// Borrowed, not owned: the destructor writes into it, so the vector must still exist when the
	// resource is deleted.
	std::vector<std::string>* journal;
	std::string tag;
	JournalResource(std::vector<std::string>* journal, std::string tag)
	    : NodeResource(false), journal(journal), tag(std::move(tag)) {}
	~JournalResource() override { journal->push_back("delete " + tag); }
	// Describes the default texture's state at the moment of each call, so the journal shows
	// whether the defaults were loaded before or after this resource acted.
	std::string defaults() const {
		return Scenario::defaultTexture != nullptr && Scenario::defaultTexture->loaded ? " (defaults loaded)"
		                                                                               : " (defaults unloaded)";
	}
	void load() override {
		journal->push_back("load " + tag + defaults());
		NodeResource::load();
	}
	void unload() override {
		journal->push_back("unload " + tag + defaults());
		NodeResource::unload();
	}
};

using ResourceManagerTest = ScenarioTest;

// True only when every default asset has the given loaded state and there are exactly five of
// them, so a missing or extra default also fails.
bool allDefaultsLoaded(bool loaded) {
	for (Asset* asset : Scenario::defaultAssets) {
		if (asset->loaded != loaded) {
			return false;
		}
	}
	return Scenario::defaultAssets.size() == 5;
}

} // namespace

TEST_F(ResourceManagerTest, WithoutResourcesItStillLoadsAndUnloadsTheDefaults) {
	Scenario scenario(writeScenario("manager-defaults", "{}"));
	ASSERT_TRUE(ResourceManager::resources.empty());
	ResourceManager::load();
	EXPECT_TRUE(allDefaultsLoaded(true));
	// The id from the first load is kept to show that a second load reuses it and creates no new
	// texture.
	const GLuint first = Scenario::defaultTexture->texture->textureId;
	EXPECT_TRUE(glIsTexture(first));
	ResourceManager::load();
	EXPECT_EQ(Scenario::defaultTexture->texture->textureId, first) << "a second load does nothing";

	ResourceManager::unload();
	EXPECT_TRUE(allDefaultsLoaded(false));
	// After unload the GL name no longer refers to a texture: unload frees the GPU storage, not
	// just a flag.
	EXPECT_FALSE(glIsTexture(first));
	// Unloading twice in a row must be harmless, and the load after it must create the textures
	// again.
	ResourceManager::unload();
	ResourceManager::load();
	EXPECT_TRUE(allDefaultsLoaded(true));
	EXPECT_TRUE(glIsTexture(Scenario::defaultTexture->texture->textureId));
	ResourceManager::unload();
	expectNoGLError();
}

TEST_F(ResourceManagerTest, ResourcesLoadBeforeTheDefaultsAndUnloadAfterThem) {
	std::vector<std::string> journal;
	Scenario* scenario = new Scenario(writeScenario("manager-order", "{}"));
	// The list mixes a scenario, journal resources and a null slot; load and unload step over the
	// null.
	ResourceManager::resources = {scenario, new JournalResource(&journal, "a"), nullptr,
	                              new JournalResource(&journal, "b")};
	ResourceManager::load();
	EXPECT_TRUE(scenario->loaded);
	EXPECT_TRUE(allDefaultsLoaded(true));
	ResourceManager::unload();
	EXPECT_FALSE(scenario->loaded);
	EXPECT_TRUE(allDefaultsLoaded(false));
	// Every line says "defaults unloaded": resources load before the defaults and unload after
	// them, so the defaults are never loaded while a resource acts.
	EXPECT_EQ(journal, (std::vector<std::string>{"load a (defaults unloaded)", "load b (defaults unloaded)",
	                                             "unload a (defaults unloaded)", "unload b (defaults unloaded)"}));
	// While the journal exists.
	ResourceManager::destruct();
}

TEST_F(ResourceManagerTest, DestructDeletesFromTheBackWhateverTheCountsAndLeavesTheDefaults) {
	// Nothing registered: nothing happens.
	ResourceManager::destruct();
	EXPECT_TRUE(ResourceManager::resources.empty());

	std::vector<std::string> journal;
	Scenario* scenario = new Scenario(writeScenario("manager-destruct", "{}"));
	auto* counted = new JournalResource(&journal, "counted");
	counted->incrementReferenceCount();
	counted->incrementReferenceCount();
	// Holds a null and a resource with a reference count of two; destruct deletes from the back
	// whatever the count. The scenario is deleted as well but writes no journal line.
	ResourceManager::resources = {new JournalResource(&journal, "first"), scenario, nullptr, counted,
	                              new JournalResource(&journal, "last")};
	ResourceManager::destruct();
	EXPECT_TRUE(ResourceManager::resources.empty());
	EXPECT_EQ(journal, (std::vector<std::string>{"delete last", "delete counted", "delete first"}));
	ASSERT_EQ(Scenario::defaultAssets.size(), 5u);
	// The defaults survive destruct, so the load after it still finds all five.
	EXPECT_NE(Scenario::defaultTexture->texture, nullptr);
	ResourceManager::load();
	EXPECT_TRUE(allDefaultsLoaded(true));
	ResourceManager::unload();
}
