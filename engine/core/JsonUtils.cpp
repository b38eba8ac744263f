/*
 * Wraps JsonCpp parsing so that every failure, thrown or reported, ends as false with a message.
 * It also reads single members with a logged fallback instead of an exception. findJsonMember
 * locates a member, and the jsonTo functions check its kind with isConvertibleTo before converting
 * it. reportWrongJsonKind and formatJsonNumber write the warning through Log.
 */
#include "core/JsonUtils.h"

#include "core/Log.h"

#include <json/json.h>

#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <sstream>

namespace {
// Runs one parse; an exception of the reader (nesting past its limit, where it throws instead of
// reporting) is a parse failure with its text.
template <typename Parse> bool parseCatching(Json::Value& root, std::string& errors, Parse parse) {
	try {
		return parse();
	} catch (const std::exception& e) {
		// Reset so that a caller never sees a tree half filled before the throw.
		root = Json::Value();
		errors = e.what();
		return false;
	}
}
} // namespace

bool parseJson(const std::string& text, Json::Value& root, std::string& errors) {
	Json::CharReaderBuilder builder;
	// The reader is owned here and released on return, also when parse throws.
	const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	return parseCatching(root, errors,
	                     [&] { return reader->parse(text.data(), text.data() + text.size(), &root, &errors); });
}

bool parseContentJson(const std::string& text, Json::Value& root, std::string& errors) {
	// Json::Reader is deprecated, but no setting of CharReaderBuilder refuses what it refuses: the
	// builder still takes "+1" and reports "-Infinity" differently even without trailing commas
	// and byte-order marks.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
	Json::Reader reader;
	return parseCatching(root, errors, [&] {
		const bool parsed = reader.parse(text.data(), text.data() + text.size(), root);
		// Cleared on success, so errors never holds a message left from an earlier call.
		errors = parsed ? std::string() : reader.getFormattedErrorMessages();
		return parsed;
	});
#pragma GCC diagnostic pop
}

std::string jsonParseFailure(const std::string& path, const std::string& errors) {
	return "JSON parse failed: \"" + path + "\": " + errors;
}

const Json::Value* findJsonMember(const Json::Value& object, const char* key) {
	// Only an object is searched; null, arrays and scalars give null, like a missing key.
	if (!object.isObject()) {
		return nullptr;
	}
	// key must be non-null and NUL-terminated; its length bounds the lookup.
	return object.find(key, key + std::char_traits<char>::length(key));
}

std::string formatJsonNumber(double number) {
	std::ostringstream text;
	// Default stream formatting uses six significant digits: 0.1234567 gives "0.123457" and 1e7
	// gives "1e+07".
	text << number;
	return text.str();
}

void reportWrongJsonKind(const std::string& where, const std::string& key, const std::string& kind,
                         const std::string& fallback) {
	Log::warn(where + ": \"" + key + "\" is not " + kind + "; " + fallback + " is used.");
}

bool jsonToBool(const Json::Value* value, bool fallback, const std::string& where, const std::string& key) {
	if (value == nullptr) {
		return fallback;
	}
	if (!value->isConvertibleTo(Json::booleanValue)) {
		reportWrongJsonKind(where, key, "true or false", fallback ? "true" : "false");
		return fallback;
	}
	return value->asBool();
}

int jsonToInt(const Json::Value* value, int fallback, const std::string& where, const std::string& key) {
	if (value == nullptr) {
		return fallback;
	}
	// The check runs before asInt, so an out-of-range number such as 3000000000 is reported and
	// gives the fallback instead of throwing.
	if (!value->isConvertibleTo(Json::intValue)) {
		reportWrongJsonKind(where, key, "a whole number", std::to_string(fallback));
		return fallback;
	}
	return value->asInt();
}

double jsonToDouble(const Json::Value* value, double fallback, const std::string& where, const std::string& key) {
	if (value == nullptr) {
		return fallback;
	}
	if (!value->isConvertibleTo(Json::realValue)) {
		reportWrongJsonKind(where, key, "a number", formatJsonNumber(fallback));
		return fallback;
	}
	return value->asDouble();
}

float jsonToFloat(const Json::Value* value, float fallback, const std::string& where, const std::string& key) {
	// Missing or wrong-kind values already come back as the fallback here, with any warning given
	// only once.
	const double number = jsonToDouble(value, fallback, where, key);
	// Example: 1e39 is beyond the float maximum of about 3.4e38 and is refused, while 1e38 passes.
	if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
		reportWrongJsonKind(where, key, "a number in the float range", formatJsonNumber(fallback));
		return fallback;
	}
	return static_cast<float>(number);
}

std::string jsonToString(const Json::Value* value, const std::string& fallback, const std::string& where,
                         const std::string& key) {
	if (value == nullptr) {
		return fallback;
	}
	if (!value->isConvertibleTo(Json::stringValue)) {
		reportWrongJsonKind(where, key, "a text", "\"" + fallback + "\"");
		return fallback;
	}
	return value->asString();
}
