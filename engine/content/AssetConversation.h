#pragma once
// AssetConversation: the asset type "conversation": the entry itself is a conversation's JSON,
// built whole with the asset. It holds nothing to load. Depends on content/Asset and
// content/Conversation.

#include "content/Asset.h"

class Conversation;

class AssetConversation : public Asset {
public:
	// Owned; built from the whole entry.
	Conversation* conversation;

	AssetConversation(Json::Value json, Scenario* scenario);
	~AssetConversation() override;

	static AssetConversation* create(Json::Value json, Scenario* scenario);

	// Only the asset's own flag changes.
	void load() override;
	void unload() override;
};
