// The two JSON readers: the content's (the classic reader under its default features) takes
// exactly the texts JsonCpp's Json::Reader takes, with its messages and values; the settings'
// one (the newer reader's defaults) takes other texts, mostly more. Json::Reader stands here only
// as the measure.

#include "core/JsonUtils.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

namespace {

// Gathers success, error text and value, so the two readers can be compared field by field.
struct Outcome {
	bool parsed = false;
	std::string errors;
	Json::Value root;
};

// Passing begin and end pointers makes the reader see the whole string, embedded NUL bytes
// included.
Outcome throughClassicReader(const std::string& text) {
	Outcome outcome;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
	Json::Reader reader;
	try {
		outcome.parsed = reader.parse(text.data(), text.data() + text.size(), outcome.root);
		// The error text is taken only on failure, so a success leaves it empty.
		outcome.errors = outcome.parsed ? std::string() : reader.getFormattedErrorMessages();
	} catch (const std::exception& e) {
		// A thrown exception becomes a failure with a null root and the exception text, the same
		// shape the nesting test expects from both readers.
		outcome.root = Json::Value();
		outcome.errors = e.what();
	}
#pragma GCC diagnostic pop
	return outcome;
}

// The UTF-8 byte-order mark.
const std::string bom = "\xEF\xBB\xBF";

// Every kind of text a hand-written file can hold, valid or not. lenient: whether the settings'
// reader takes it (it refuses a number beyond the double range, and takes a lone minus).
const struct {
	const char* name;
	std::string text;
	// Whether parseJson, the settings reader, accepts the text; the content reader's answer is
	// taken from Json::Reader instead.
	bool lenient;
} texts[] = {
    {"object", R"({"assets": [{"id": "a", "n": 1.5e3}]})", true},
    {"comments", "// first\n{\"a\": /* inside */ [1, 2]} // last\n", true},
    {"comment only", "// nothing else", false},
    {"unterminated comment", "{\"a\": 1} /* open", true},
    {"trailing comma in an array", "[1,2,]", true},
    {"trailing comma in an object", R"({"assets":[],})", true},
    {"byte-order mark", bom + R"({"assets": []})", true},
    {"byte-order mark alone", bom, false},
    {"leading zeros", "[007, 01.5]", true},
    {"leading plus", "+1", true},
    {"leading plus in an array", "[+1]", true},
    {"trailing garbage", "{} garbage", true},
    {"second value", "[1] [2]", true},
    {"dropped null placeholder", "[1,,2]", false},
    {"leading comma", "[,1]", false},
    {"numeric key", "{1: 2}", false},
    {"single quotes", "{'a': 1}", false},
    {"duplicate key", R"({"a": 1, "a": 2})", true},
    {"NaN", "[NaN]", false},
    {"infinity", "[Infinity]", false},
    {"minus infinity", "[-Infinity]", false},
    {"minus infinity alone", "-Infinity", false},
    {"huge number", "[1e999, 18446744073709551616, -9223372036854775809]", false},
    {"bare minus", "[-]", true},
    {"missing exponent", "[1e]", false},
    {"empty", "", false},
    {"blank", " \n\t ", false},
    {"null", "null", true},
    {"unterminated string", "\"abc", false},
    {"bad escape", R"(["\q"])", false},
    {"short unicode escape", R"(["\u12"])", false},
    {"lone surrogate", R"(["\ud800"])", false},
    {"raw tab and byte 0xff in a string", "[\"a\tb\xff\"]", true},
    {"NUL inside a string", std::string("[\"a\0b\"]", 7), true},
    {"missing colon", R"({"a" 1})", false},
    {"missing value", R"({"a":})", false},
    {"unclosed array", "[1, 2", false},
    {"extra closing bracket", "[1]]", true},
    {"nested to the limit", std::string(999, '[') + std::string(999, ']'), true},
    {"nested past the limit", std::string(1001, '[') + std::string(1001, ']'), false},
};

} // namespace

TEST(JsonUtils, TheContentReaderTakesExactlyWhatTheClassicReaderTakes) {
	for (const auto& k : texts) {
		SCOPED_TRACE(k.name);
		const Outcome expected = throughClassicReader(k.text);
		Outcome actual;
		// The content reader must match the classic reader on the result and on the exact error
		// text.
		actual.parsed = parseContentJson(k.text, actual.root, actual.errors);
		EXPECT_EQ(actual.parsed, expected.parsed);
		EXPECT_EQ(actual.errors, expected.errors);
		if (expected.parsed) {
			EXPECT_EQ(actual.root, expected.root);
			// The styled text also carries comments attached to values, which the value comparison
			// does not check.
			EXPECT_EQ(actual.root.toStyledString(), expected.root.toStyledString()) << "comments kept alike";
		}
	}
}

TEST(JsonUtils, TheSettingsReaderTakesOtherTexts) {
	for (const auto& k : texts) {
		SCOPED_TRACE(k.name);
		Json::Value root;
		std::string errors;
		// Errors must be empty exactly when parsing succeeds.
		EXPECT_EQ(parseJson(k.text, root, errors), k.lenient);
		EXPECT_EQ(errors.empty(), k.lenient) << errors;
	}
	// What only the lenient one takes.
	for (const std::string& text :
	     {std::string("[1,2,]"), std::string(R"({"assets":[],})"), bom + "{}", std::string("+1")}) {
		// root and errors are shared by both calls, so the content reader parses after a
		// successful lenient parse has already filled them.
		SCOPED_TRACE(text);
		Json::Value root;
		std::string errors;
		EXPECT_TRUE(parseJson(text, root, errors));
		EXPECT_FALSE(parseContentJson(text, root, errors));
	}
}

TEST(JsonUtils, NestingPastTheLimitIsAFailureWithTheReadersText) {
	const std::string deep = std::string(5000, '[') + std::string(5000, ']');
	// Starting from 7 shows that a failed parse leaves root null rather than untouched.
	Json::Value root(7);
	std::string errors;
	EXPECT_FALSE(parseContentJson(deep, root, errors));
	EXPECT_EQ(errors, "Exceeded stackLimit in readValue().");
	EXPECT_TRUE(root.isNull());
	root = 7;
	// errors is not emptied first; the second reader's message overwrites the first reader's text.
	EXPECT_FALSE(parseJson(deep, root, errors));
	EXPECT_EQ(errors, "Exceeded stackLimit in readValue().");
	EXPECT_TRUE(root.isNull());
}

TEST(JsonUtils, AParseFailureNamesTheFile) {
	// The path is quoted, and the reader's message is appended unchanged after ": ".
	EXPECT_EQ(jsonParseFailure("assets/scenario.json", "* Line 1, Column 1\n  Syntax error\n"),
	          "JSON parse failed: \"assets/scenario.json\": * Line 1, Column 1\n  Syntax error\n");
}
