#pragma once
// Condition: a check attached to a dialogue entry, described by an event: the event's type names
// the implementation, its arguments are that implementation's parameters. It is evaluated through
// the scenario's table of condition implementations; without a matching implementation it is
// reported and false. Every event of a conversation also carries the path of its scenario file as
// the string argument "scenario".
// Depends on core (NodeContent, Event, Log), content/Scenario and JsonCpp.

#include "core/NodeContent.h"

#include <json/value.h>

#include <string>

class Scenario;

namespace vesk {
class Event;
}

class Condition : public virtual NodeContent {
public:
	// Owned.
	vesk::Event* event;
	// Not owned; its condition implementations are consulted. May be null.
	Scenario* scenario;

	Condition(Scenario* scenario, Json::Value json);
	~Condition() override;

	// The result of the implementation registered for the event's type; false, after an error,
	// when there is none.
	virtual bool evaluate();

	// A new event read from its JSON form, with the string argument "scenario" set to the path of
	// the scenario's file ("" without a scenario), replacing one given in the JSON.
	static vesk::Event* readEvent(Scenario* scenario, const Json::Value& json);
};
