/*
 * Builds a Conversation from the whole entry at construction and owns it. It holds nothing
 * loadable, so load and unload pass null and only NodeLoadable's own load and unload run.
 */
#include "content/AssetConversation.h"

#include "content/Conversation.h"

AssetConversation::AssetConversation(Json::Value json, Scenario* scenario)
    : Asset(json, scenario), conversation(new Conversation(scenario, json)) {}

AssetConversation::~AssetConversation() {
	delete conversation;
}

AssetConversation* AssetConversation::create(Json::Value json, Scenario* scenario) {
	return new AssetConversation(std::move(json), scenario);
}

void AssetConversation::load() {
	loadHeld(nullptr);
}

void AssetConversation::unload() {
	unloadHeld(nullptr);
}
