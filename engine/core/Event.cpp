/*
 * Builds events from a tag or from their hand-written JSON form. In the JSON form, each malformed
 * part is reported and skipped while the rest is still read. The JSON constructor takes the tag
 * from "type" and passes each member of "args" to readArgument. readArgument turns the argument's
 * type word into a kind and lets storeArgument file the value in the float, int or string map of
 * that kind.
 */
#include "core/Event.h"

#include "core/Log.h"

#include <cctype>

namespace vesk {

// Empty until filled elsewhere. It is consulted only for words that are not built in, and only in
// upper case, because the word is upper-cased before the look-up.
std::map<std::string, int> Event::argumentTypes;

namespace {

std::string upperCase(std::string word) {
	for (char& c : word) {
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	}
	return word;
}

void reportArgument(const std::string& name, const std::string& problem) {
	Log::warn("Invalid event argument \"" + name + "\": " + problem);
}

} // namespace

Event::Event(const char* tag) : tag(tag) {}

Event::Event(std::string tag) : tag(std::move(tag)) {}

Event::Event(const Json::Value& json) {
	// JsonCpp throws when a value of one kind is read as another, so every kind is checked first.
	if (json.isNull()) {
		// A null value gives an event with no tag and no arguments.
		return;
	}
	if (!json.isObject()) {
		Log::warn("Invalid event: not a JSON object");
		return;
	}
	const Json::Value& type = json["type"];
	if (type.isString()) {
		tag = type.asString();
	} else if (!type.isNull()) {
		Log::warn("Invalid event: \"type\" is not a string");
	}
	const Json::Value& args = json["args"];
	if (args.isNull()) {
		return;
	}
	if (!args.isObject()) {
		Log::warn("Invalid event \"" + tag + "\": \"args\" is not an object");
		return;
	}
	// getMemberNames gives the names sorted, so arguments are read in a stable order.
	for (const std::string& name : args.getMemberNames()) {
		readArgument(name, args[name]);
	}
}

void Event::readArgument(const std::string& name, const Json::Value& argument) {
	if (!argument.isObject() && !argument.isNull()) {
		reportArgument(name, "not an object");
		return;
	}
	const Json::Value& value = argument["value"];
	const Json::Value& typeWord = argument["type"];
	if (!typeWord.isString() && !typeWord.isNull()) {
		reportArgument(name, "\"type\" is not a string");
		return;
	}
	// Type words ignore case, so "float" and "Float" both select floats. A missing word is treated
	// as NO_TYPE, and so is the word "no_type" itself.
	const std::string kind = typeWord.isNull() ? "NO_TYPE" : upperCase(typeWord.asString());

	int kindCode;
	if (kind == "FLOAT" || kind == "DOUBLE") {
		kindCode = FloatArgument;
	} else if (kind == "INT") {
		kindCode = IntArgument;
	} else if (kind == "STRING") {
		kindCode = StringArgument;
	} else if (kind == "NO_TYPE") {
		// Untyped: a number of any form is a float, a text is a text, anything else is dropped.
		if (value.isNumeric()) {
			kindCode = FloatArgument;
		} else if (value.isString()) {
			kindCode = StringArgument;
		} else {
			return;
		}
	} else {
		auto found = argumentTypes.find(kind);
		if (found == argumentTypes.end()) {
			// An unknown word drops the argument after the error.
			Log::error("Invalid argument type");
			return;
		}
		kindCode = found->second;
	}

	if (!storeArgument(name, kindCode, value)) {
		const char* expected = kindCode == IntArgument ? "an integer" : kindCode == FloatArgument ? "a number" : "a text";
		reportArgument(name, std::string("\"value\" is not ") + expected);
	}
}

bool Event::storeArgument(const std::string& name, int kind, const Json::Value& value) {
	switch (kind) {
	case FloatArgument:
		// JsonCpp counts null as convertible to each of these kinds. An argument with a type but
		// no "value" therefore stores 0 here, 0 for int, and an empty text for string.
		if (!value.isConvertibleTo(Json::realValue)) {
			return false;
		}
		floatData[name] = static_cast<float>(value.asDouble());
		return true;
	case IntArgument:
		if (!value.isConvertibleTo(Json::intValue)) {
			return false;
		}
		intData[name] = value.asInt();
		return true;
	case StringArgument:
		if (!value.isConvertibleTo(Json::stringValue)) {
			return false;
		}
		stringData[name] = value.asString();
		return true;
	default:
		// A registered word with a code of no known kind carries no argument.
		return true;
	}
}

// The setters overwrite any earlier value under the key.
void Event::setIntData(std::string key, int value) { intData[std::move(key)] = value; }

void Event::setFloatData(std::string key, float value) { floatData[std::move(key)] = value; }

void Event::setStringData(std::string key, std::string value) { stringData[std::move(key)] = std::move(value); }

} // namespace vesk
