/*
 * Wraps an event read from JSON and evaluates it by looking up the event's tag in the scenario's
 * table of condition implementations, then calling the implementation it finds with the event.
 */
#include "content/Condition.h"

#include "content/Scenario.h"
#include "core/Event.h"
#include "core/Log.h"

Condition::Condition(Scenario* scenario, Json::Value json) : event(readEvent(scenario, json)), scenario(scenario) {}

Condition::~Condition() {
	delete event;
}

bool Condition::evaluate() {
	if (scenario != nullptr && scenario->conditionImplementations != nullptr) {
		const auto found = scenario->conditionImplementations->find(event->tag);
		// An entry that holds an empty function counts as missing, so an empty std::function is
		// never called.
		if (found != scenario->conditionImplementations->end() && found->second) {
			return found->second(event);
		}
	}
	Log::error("No condition implementation found for condition " + event->tag);
	return false;
}

vesk::Event* Condition::readEvent(Scenario* scenario, const Json::Value& json) {
	auto* event = new vesk::Event(json);
	event->setStringData("scenario", scenario != nullptr ? scenario->src : std::string());
	return event;
}
