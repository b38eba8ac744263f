// Fuzzes the event reader with JSON text, read the way content files are read (the lenient reader,
// whose exceptions past its nesting limit are caught as a parse failure), then made into an event.

#include "core/Event.h"
#include "support/FuzzSupport.h"

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	const char* text = reinterpret_cast<const char*>(data);
	Json::CharReaderBuilder builder;
	const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	Json::Value root;
	std::string errors;
	try {
		if (!reader->parse(text, text + size, &root, &errors)) {
			return 0;
		}
	} catch (const Json::Exception&) {
		return 0;
	}
	vesk::Event event(root);
	return 0;
}
