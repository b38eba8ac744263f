#pragma once
// Option: one choice offered at the end of a conversation: its label and the id of the
// conversation it leads to ("END" when it leads nowhere). Depends on core (NodeContent, JSON
// utilities) and JsonCpp.

#include "core/NodeContent.h"

#include <json/value.h>

#include <string>

class Option : public virtual NodeContent {
public:
	// "label", "" without one.
	std::string label;
	// "convoId", "END" without one.
	std::string convoId;

	// where names the option in reports of members of the wrong kind, which keep their defaults.
	explicit Option(Json::Value json, const std::string& where = "Conversation option");
	~Option() override;
};
