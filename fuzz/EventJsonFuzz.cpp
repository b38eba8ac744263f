// Fuzzes the event reader with JSON text, parsed as content files are parsed, then made into an
// event.

#include "core/Event.h"
#include "core/JsonUtils.h"
#include "support/FuzzSupport.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	Json::Value root;
	std::string errors;
	if (!parseContentJson(std::string(reinterpret_cast<const char*>(data), size), root, errors)) {
		return 0;
	}
	vesk::Event event(root);
	return 0;
}
