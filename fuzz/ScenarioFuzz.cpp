// Fuzzes the scenario reader with the text of "assets/scenario.json": whatever the text, the reader
// returns, and what it hands on to be built is only asset objects of the file's "assets" array.

#include "content/Scenario.h"
#include "core/JsonUtils.h"
#include "support/FuzzSupport.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	Json::Value root;
	// Something left from an earlier read, which the reader must clear.
	std::vector<Json::Value> entries{Json::Value("left over")};
	const std::string text(reinterpret_cast<const char*>(data), size);
	if (!Scenario::parseScenario(text, "assets/scenario.json", root, entries)) {
		fuzzing::require(root.isNull() && entries.empty(), "nothing read from text that is not JSON");
		return 0;
	}
	const Json::Value* list = findJsonMember(root, "assets");
	const size_t listed = list != nullptr && list->isArray() ? list->size() : 0;
	fuzzing::require(entries.size() <= listed, "no more entries than the file lists");
	for (const Json::Value& entry : entries) {
		fuzzing::require(entry.isObject(), "only objects handed on");
	}
	return 0;
}
