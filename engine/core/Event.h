#pragma once
// vesk::Event: a tagged announcement with named text, float and integer arguments. Events are
// queued on a vesk::EventManager and handed to the listeners of their tag when it is updated.
// They can also be read from the JSON form used by the content. Depends on Node, Log, JsonCpp.

#include "core/Node.h"

#include <json/value.h>

#include <map>
#include <string>

namespace vesk {

class EventManager;

class Event : public Node {
public:
	std::map<std::string, std::string> stringData;
	std::map<std::string, float> floatData;
	std::map<std::string, int> intData;
	std::string tag;
	// The manager that queued the event.
	EventManager* manager = nullptr;
	// The manager whose listeners are being called with the event.
	EventManager* handlingManager = nullptr;

	// Further argument-type words of the JSON form, with their kind.
	enum ArgumentKind { FloatArgument = 0, StringArgument = 1, IntArgument = 2 };
	static std::map<std::string, int> argumentTypes;

	explicit Event(const char* tag);
	explicit Event(std::string tag);
	// Reads {"type": tag, "args": {name: {"type": word, "value": value}, ...}}. Content is written
	// by hand: a part of the wrong kind is reported and skipped, the rest is still read.
	explicit Event(const Json::Value& json);

	void setIntData(std::string key, int value);
	void setFloatData(std::string key, float value);
	void setStringData(std::string key, std::string value);

private:
	void readArgument(const std::string& name, const Json::Value& argument);
	// Stores the value under the name in the map of the kind; false when the value cannot be
	// read as that kind.
	bool storeArgument(const std::string& name, int kind, const Json::Value& value);
};

} // namespace vesk
