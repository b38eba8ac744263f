#pragma once
// Conversation: scripted dialogue written in the content file: its dialogue entries in order,
// then the options that end it. Built whole from its JSON when its scenario is read; nothing
// steps through it yet, so the current entry stays at -1. Elements that are not objects are
// reported, naming the conversation and its scenario file, and skipped.
// Depends on core (NodeContent, JSON utilities, Log), content/Dialogue, content/Option,
// content/Scenario and JsonCpp.

#include "core/NodeContent.h"

#include <json/value.h>

#include <string>
#include <vector>

class Dialogue;
class Option;
class Scenario;

class Conversation : public virtual NodeContent {
public:
	// The entry being shown; -1 before the first.
	int currentDialogue = -1;
	// Not owned; may be null.
	Scenario* scenario;
	// Owned, in the order of "options".
	std::vector<Option*> options;
	// "id", "NO_ID" without one.
	std::string id;
	// Owned, in the order of "dialogue".
	std::vector<Dialogue*> dialogue;

	Conversation(Scenario* scenario, Json::Value json);
	~Conversation() override;
};
