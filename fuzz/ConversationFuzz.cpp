// Fuzzes the conversation reader with JSON text, read the way content files are read, then made
// into a conversation of no scenario (a scenario builds its default assets, which needs a GL
// context; a conversation only takes its file name from it). Whatever the text, the conversation
// is built and deleted, with no more entries and options than the text lists.

#include "content/Conversation.h"
#include "core/JsonUtils.h"
#include "support/FuzzSupport.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
// How many elements the member key of json lists: those of an array, or none.
size_t listed(const Json::Value& json, const char* key) {
	const Json::Value* list = findJsonMember(json, key);
	return list != nullptr && list->isArray() ? list->size() : 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	Json::Value json;
	std::string errors;
	if (!parseContentJson(std::string(reinterpret_cast<const char*>(data), size), json, errors)) {
		return 0;
	}
	const Conversation conversation(nullptr, json);
	fuzzing::require(conversation.currentDialogue == -1, "no entry shown yet");
	fuzzing::require(conversation.dialogue.size() <= listed(json, "dialogue"), "no more entries than listed");
	fuzzing::require(conversation.options.size() <= listed(json, "options"), "no more options than listed");
	return 0;
}
