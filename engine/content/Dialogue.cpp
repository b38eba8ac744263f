#include "content/Dialogue.h"

#include "content/Condition.h"
#include "core/ContainerUtils.h"
#include "core/Event.h"
#include "core/JsonUtils.h"
#include "core/Log.h"

#include <functional>

namespace {
// Calls read for every value of the list under key: an array's elements in order, an object's
// member values in key order. Anything else but null holds no values, which is reported.
void forEachListValue(const Json::Value& json, const char* key, const std::string& where,
                      const std::function<void(const Json::Value&)>& read) {
	const Json::Value* list = findJsonMember(json, key);
	if (list == nullptr || list->isNull()) {
		return;
	}
	if (!list->isArray() && !list->isObject()) {
		reportWrongJsonKind(where, key, "a list", "no element");
		return;
	}
	for (const Json::Value& value : *list) {
		read(value);
	}
}
} // namespace

Dialogue::Dialogue(Scenario* scenario, Json::Value json, const std::string& where)
    : speaker(jsonToString(findJsonMember(json, "speaker"), "NO_SPEAKER_DEFINED", where, "speaker")),
      scenario(scenario) {
	forEachListValue(json, "text", where, [&](const Json::Value& line) {
		// Arrays and objects have no text form.
		if (line.isConvertibleTo(Json::stringValue)) {
			text.push_back(line.asString());
		} else {
			Log::warn(where + ": a line of \"text\" is not a text; it is skipped.");
		}
	});
	forEachListValue(json, "triggers", where,
	                 [&](const Json::Value& trigger) { triggers.push_back(Condition::readEvent(scenario, trigger)); });
	forEachListValue(json, "conditions", where,
	                 [&](const Json::Value& condition) { conditions.push_back(new Condition(scenario, condition)); });
}

Dialogue::~Dialogue() {
	deleteLastFirst(triggers);
	deleteLastFirst(conditions);
}
