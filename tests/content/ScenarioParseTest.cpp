// Reading a scenario file's text without building anything: the parsed file and its asset
// objects in order, what cannot be read left out, and text that is not JSON.

#include "content/Scenario.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

// Each row gives the text, whether parseScenario should return true, the "id" of each entry
// expected back in order, and how many Error-level log lines the call should write. Comments are
// accepted, while trailing commas, a leading byte-order mark and the 5000 unclosed brackets are
// all rejected.
TEST(ScenarioParse, GivesTheAssetObjectsInOrderAndLeavesOutWhatCannotBeRead) {
	const struct {
		const char* name;
		std::string text;
		bool parsed;
		std::vector<std::string> ids;
		size_t errors;
	} cases[] = {
	    {"entries", R"({"assets": [{"id": "a"}, {"id": "b", "type": "x"}], "other": 1})", true, {"a", "b"}, 0},
	    {"entries among others", R"({"assets": [1, {"id": "a"}, [], {"id": "b"}, null]})", true, {"a", "b"}, 3},
	    {"no assets", "{}", true, {}, 0},
	    {"not an object", "[1]", true, {}, 1},
	    {"assets not an array", R"({"assets": {"id": "a"}})", true, {}, 1},
	    {"not JSON", R"({"assets": [)", false, {}, 1},
	    {"comments", "// list\n{\"assets\": [/* one */ {\"id\": \"a\"}]}", true, {"a"}, 0},
	    {"trailing comma in an array", R"({"assets": [{"id": "a"},]})", false, {}, 1},
	    {"trailing comma in an object", R"({"assets": [{"id": "a"}],})", false, {}, 1},
	    {"byte-order mark",
	     "\xEF\xBB\xBF"
	     R"({"assets": [{"id": "a"}]})",
	     false,
	     {},
	     1},
	    {"nested past the reader's limit", std::string(5000, '['), false, {}, 1},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.name);
		LogCapture log;
		Json::Value root;
		// The vector starts with a stray value, so requiring ids to equal the row's list exactly
		// shows that the call replaces what it was given rather than appending, on failure as well
		// as success.
		std::vector<Json::Value> entries{Json::Value("left over")};
		EXPECT_EQ(Scenario::parseScenario(k.text, "s.json", root, entries), k.parsed);
		std::vector<std::string> ids;
		for (const Json::Value& entry : entries) {
			// In "entries among others" only the two objects come back, and each of the three
			// non-objects (1, [] and null) adds one error.
			ids.push_back(entry["id"].asString());
		}
		EXPECT_EQ(ids, k.ids);
		EXPECT_EQ(log.count(Log::Level::Error), k.errors);
		if (!k.parsed) {
			// A failed parse leaves the root null instead of half filled.
			EXPECT_TRUE(root.isNull());
		}
	}
}

TEST(ScenarioParse, TextThatIsNotJsonIsReportedWithTheReadersMessageAndTheFile) {
	const struct {
		const char* name;
		std::string text;
		std::string error;
	} cases[] = {
	    {"trailing comma", R"({"assets":[],})",
	     "JSON parse failed: \"assets/scenario.json\": * Line 1, Column 14\n  Missing '}' or object member name\n"},
	    {"byte-order mark", "\xEF\xBB\xBF{}",
	     "JSON parse failed: \"assets/scenario.json\": * Line 1, Column 1\n  Syntax error: value, object or array "
	     "expected.\n"},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.name);
		LogCapture log;
		Json::Value root;
		std::vector<Json::Value> entries;
		EXPECT_FALSE(Scenario::parseScenario(k.text, "assets/scenario.json", root, entries));
		// The single error line is the prefix, the file name in quotes, then the reader's own
		// message with its position. For example, the '}' after the comma in {"assets":[],} is the
		// 14th character, hence "Column 14".
		EXPECT_EQ(log.texts(Log::Level::Error), std::vector<std::string>{k.error});
	}
}
