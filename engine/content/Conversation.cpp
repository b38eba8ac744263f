#include "content/Conversation.h"

#include "content/Dialogue.h"
#include "content/Option.h"
#include "content/Scenario.h"
#include "core/ContainerUtils.h"
#include "core/JsonUtils.h"
#include "core/Log.h"

#include <functional>

namespace {
// Calls read with every element of the array under key and the text naming it ("<what> <index>").
// Only an array is read by index: anything else but null is reported and gives no element, and
// an element that is neither an object nor null is reported and skipped.
void forEachArrayObject(const Json::Value& json, const char* key, const std::string& where, const char* what,
                        const std::function<void(const Json::Value&, const std::string&)>& read) {
	const Json::Value* list = findJsonMember(json, key);
	if (list == nullptr || list->isNull()) {
		return;
	}
	if (!list->isArray()) {
		reportWrongJsonKind(where, key, "an array", "no element");
		return;
	}
	for (Json::ArrayIndex i = 0; i < list->size(); i++) {
		const Json::Value& element = (*list)[i];
		const std::string elementWhere = where + ", " + what + " " + std::to_string(i);
		if (!element.isObject() && !element.isNull()) {
			Log::warn(elementWhere + " is not a JSON object; it is skipped.");
			continue;
		}
		read(element, elementWhere);
	}
}
} // namespace

Conversation::Conversation(Scenario* scenario, Json::Value json) : scenario(scenario) {
	const std::string file = Scenario::inFile(scenario);
	id = jsonToString(findJsonMember(json, "id"), "NO_ID", "Conversation" + file, "id");
	const std::string where = "Conversation \"" + id + "\"" + file;
	forEachArrayObject(json, "dialogue", where, "dialogue entry",
	                   [&](const Json::Value& element, const std::string& elementWhere) {
		                   dialogue.push_back(new Dialogue(scenario, element, elementWhere));
	                   });
	forEachArrayObject(json, "options", where, "option",
	                   [&](const Json::Value& element, const std::string& elementWhere) {
		                   options.push_back(new Option(element, elementWhere));
	                   });
}

Conversation::~Conversation() {
	deleteLastFirst(dialogue);
	deleteLastFirst(options);
}
