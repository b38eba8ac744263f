#pragma once
// JSON utilities: parsing outside text and reading members of a hand-written JSON object.
// A member of the wrong kind is reported and replaced by its default, where JsonCpp would throw;
// everything JsonCpp can convert is converted as it would be (a number to its text, a number to
// true when it is not 0, null to "", false or 0). Depends on core/Log and JsonCpp.

#include <string>

namespace Json {
class Value;
}

// Parses text with JsonCpp's lenient defaults (comments allowed) into root. False, with the
// reader's formatted messages in errors, when the text is not JSON; an exception of the reader
// (nesting past its limit) counts as a parse failure too. Besides comments these defaults also
// take trailing commas ([1,2,]), a UTF-8 byte-order mark and a leading '+' on a number.
bool parseJson(const std::string& text, Json::Value& root, std::string& errors);
// The same for the content's files (the scenario, its entries and literals, texture sampler
// definitions): JsonCpp's classic reader under its default features, which allows comments but
// none of the extras above, with that reader's messages. No setting of the newer reader takes
// exactly the same texts, so this one keeps the classic reader.
bool parseContentJson(const std::string& text, Json::Value& root, std::string& errors);
// The error of a file that is not JSON: "JSON parse failed: "<path>": " and the reader's messages.
std::string jsonParseFailure(const std::string& path, const std::string& errors);

// The member under key, or null when object is not an object or has no such member.
const Json::Value* findJsonMember(const Json::Value& object, const char* key);

// Reports the warning "<where>: "<key>" is not <kind>; <fallback> is used."
void reportWrongJsonKind(const std::string& where, const std::string& key, const std::string& kind,
                         const std::string& fallback);

// Each converts value (a member found by findJsonMember); null gives fallback silently, a value of
// the wrong kind gives fallback after reportWrongJsonKind. where and key name the value in that report.
bool jsonToBool(const Json::Value* value, bool fallback, const std::string& where, const std::string& key);
int jsonToInt(const Json::Value* value, int fallback, const std::string& where, const std::string& key);
double jsonToDouble(const Json::Value* value, double fallback, const std::string& where, const std::string& key);
// Also refuses a number beyond the float range, which has no float to convert to.
float jsonToFloat(const Json::Value* value, float fallback, const std::string& where, const std::string& key);
std::string jsonToString(const Json::Value* value, const std::string& fallback, const std::string& where,
                         const std::string& key);

// A number as the reports write it (1, 0.5, 256).
std::string formatJsonNumber(double number);
