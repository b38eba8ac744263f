#pragma once
// Dialogue: one entry of a conversation: a speaker, the lines they say in order, the events the
// entry triggers and the conditions it checks. Lists written as objects contribute their member
// values in key order. Depends on core (NodeContent, Event, JSON utilities, Log),
// content/Condition and JsonCpp.

#include "core/NodeContent.h"

#include <json/value.h>

#include <string>
#include <vector>

class Condition;
class Scenario;

namespace vesk {
class Event;
}

class Dialogue : public virtual NodeContent {
public:
	// "speaker", "NO_SPEAKER_DEFINED" without one.
	std::string speaker;
	std::vector<std::string> text;
	// The line being shown; -1 before the first.
	int currentText = -1;
	// Owned; each carries the scenario file's path as its string argument "scenario".
	std::vector<vesk::Event*> triggers;
	// Owned.
	std::vector<Condition*> conditions;
	// Not owned; may be null.
	Scenario* scenario;

	// where names the entry in reports of content that cannot be read (a line that is no text, a
	// list that is no list), which is skipped; the rest of the entry is still read.
	Dialogue(Scenario* scenario, Json::Value json, const std::string& where = "Dialogue entry");
	~Dialogue() override;
};
