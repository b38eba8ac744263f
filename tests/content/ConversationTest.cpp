// Conversations read from their JSON without a scenario: the defaults of every part, lists
// written as arrays or objects, content that cannot be read reported and skipped while the rest
// is read, conditions without an implementation table, and the conversation asset. The scenario's
// part (its file in every event, its condition table) is shown where scenarios are built.

#include "content/Conversation.h"
#include "content/AssetConversation.h"
#include "content/Condition.h"
#include "content/ContentFixtures.h"
#include "content/Dialogue.h"
#include "content/Option.h"
#include "core/Event.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gathers each dialogue entry's speaker in list order, so one comparison checks the whole
// sequence, placeholders included. It dereferences every entry, so it relies on unreadable
// elements being skipped rather than stored as null.
std::vector<std::string> speakers(const Conversation& conversation) {
	std::vector<std::string> names;
	for (const Dialogue* entry : conversation.dialogue) {
		names.push_back(entry->speaker);
	}
	return names;
}

// Joins each option's label and target as "label>convoId", so one string shows both and an empty
// label still shows its target: an option with only a convoId of "again" yields ">again".
std::vector<std::string> labels(const Conversation& conversation) {
	std::vector<std::string> names;
	for (const Option* option : conversation.options) {
		names.push_back(option->label + ">" + option->convoId);
	}
	return names;
}

} // namespace

TEST(Conversation, ReadsEveryPartInOrderWithTheDefaultsOfWhatIsMissing) {
	// A fully valid conversation must log nothing at all; the parts that take defaults produce no
	// warning.
	LogCapture log;
	// With no scenario passed, nothing supplies a file name, so every event read here gets an
	// empty "scenario" string, as checked below.
	Conversation conversation(nullptr, fixtures::json(R"({
		"id": "greeting",
		"dialogue": [
			{"speaker": "Ada", "text": ["Hello.", "Well met."],
			 "triggers": [{"type": "wave", "args": {"times": {"type": "int", "value": 2}}}, {"type": "nod"}],
			 "conditions": [{"type": "daylight"}]},
			{"text": ["..."]},
			{}
		],
		"options": [{"label": "Bye", "convoId": "farewell"}, {"label": "Stay"}, {"convoId": "again"}]
	})"));
	EXPECT_TRUE(log.entries.empty());
	EXPECT_EQ(conversation.id, "greeting");
	// Right after reading, no entry is current: the index is -1, outside the list.
	EXPECT_EQ(conversation.currentDialogue, -1);
	EXPECT_EQ(conversation.scenario, nullptr);
	// The second and third entries have no "speaker", so both take the placeholder; the entry
	// written as {} still counts, which makes three entries in all.
	EXPECT_EQ(speakers(conversation), (std::vector<std::string>{"Ada", "NO_SPEAKER_DEFINED", "NO_SPEAKER_DEFINED"}));
	// A missing convoId becomes "END" and a missing label becomes "": {"label": "Stay"} gives
	// "Stay>END" and {"convoId": "again"} gives ">again".
	EXPECT_EQ(labels(conversation), (std::vector<std::string>{"Bye>farewell", "Stay>END", ">again"}));

	const Dialogue& first = *conversation.dialogue[0];
	EXPECT_EQ(first.text, (std::vector<std::string>{"Hello.", "Well met."}));
	EXPECT_EQ(first.currentText, -1);
	ASSERT_EQ(first.triggers.size(), 2u);
	EXPECT_EQ(first.triggers[0]->tag, "wave");
	// Only intData is compared for this trigger; its single entry comes from the argument "times",
	// which is declared with type "int" and value 2.
	EXPECT_EQ(first.triggers[0]->intData, (std::map<std::string, int>{{"times", 2}}));
	// A trigger without arguments carries exactly one: the scenario's file, none here.
	EXPECT_EQ(first.triggers[1]->tag, "nod");
	EXPECT_EQ(first.triggers[1]->stringData, (std::map<std::string, std::string>{{"scenario", ""}}));
	EXPECT_TRUE(first.triggers[1]->floatData.empty());
	EXPECT_TRUE(first.triggers[1]->intData.empty());
	ASSERT_EQ(first.conditions.size(), 1u);
	// A condition wraps an event of its own, so its type is read from condition.event and not from
	// the condition itself.
	EXPECT_EQ(first.conditions[0]->event->tag, "daylight");
	EXPECT_EQ(first.conditions[0]->event->stringData.at("scenario"), "");

	// The entry written as {} gets empty text, triggers and conditions, and the empty log above
	// shows that none of this was reported.
	const Dialogue& last = *conversation.dialogue[2];
	EXPECT_TRUE(last.text.empty());
	EXPECT_TRUE(last.triggers.empty());
	EXPECT_TRUE(last.conditions.empty());
}

TEST(Conversation, AnEmptyObjectHasNoIdNoDialogueAndNoOptions) {
	// An empty object and JSON null read the same way: the "NO_ID" placeholder, empty lists and no
	// message, so a missing body is not treated as a fault.
	for (const char* text : {"{}", "null"}) {
		SCOPED_TRACE(text);
		// A fresh capture for each input keeps the messages of one case from counting against the
		// other.
		LogCapture log;
		Conversation conversation(nullptr, fixtures::json(text));
		EXPECT_EQ(conversation.id, "NO_ID");
		EXPECT_TRUE(conversation.dialogue.empty());
		EXPECT_TRUE(conversation.options.empty());
		EXPECT_TRUE(log.entries.empty());
	}
}

// When text, triggers or conditions are JSON objects, their members are taken in key order, not in
// written order: "b", "a", "c" reads as first, second, 3, and triggers z then y come out as
// "first" then "last".
TEST(Conversation, ListsOfADialogueEntryMayBeObjectsReadInKeyOrder) {
	LogCapture log;
	Dialogue entry(nullptr, fixtures::json(R"({
		"text": {"b": "second", "a": "first", "c": 3},
		"triggers": {"z": {"type": "last"}, "y": {"type": "first"}},
		"conditions": {"only": {"type": "check"}}
	})"));
	EXPECT_TRUE(log.entries.empty());
	// Numbers and booleans have a text form.
	EXPECT_EQ(entry.text, (std::vector<std::string>{"first", "second", "3"}));
	ASSERT_EQ(entry.triggers.size(), 2u);
	EXPECT_EQ(entry.triggers[0]->tag, "first");
	EXPECT_EQ(entry.triggers[1]->tag, "last");
	ASSERT_EQ(entry.conditions.size(), 1u);
	EXPECT_EQ(entry.conditions[0]->event->tag, "check");
}

TEST(Conversation, ContentThatCannotBeReadIsReportedAndSkippedAndTheRestIsRead) {
	// Warnings name the conversation by its id; the last case shows the bare "Conversation" prefix
	// when the id itself cannot be read.
	const std::string where = "Conversation \"c\"";
	const struct {
		const char* name;
		const char* json;
		std::vector<std::string> speakers;
		std::vector<std::string> options;
		std::vector<std::string> warnings;
	} cases[] = {
	    {"dialogue written as an object",
	     R"({"id": "c", "dialogue": {"a": {"speaker": "Ada"}}, "options": [{}]})",
	     {},
	     {">END"},
	     {where + ": \"dialogue\" is not an array; no element is used."}},
	    {"options written as a text",
	     R"({"id": "c", "dialogue": [{"speaker": "Ada"}], "options": "Bye"})",
	     {"Ada"},
	     {},
	     {where + ": \"options\" is not an array; no element is used."}},
	    {"elements that are not objects",
	     R"({"id": "c", "dialogue": ["Ada", {"speaker": "Bo"}, 3, null], "options": [[1], {"label": "ok"}]})",
	     {"Bo", "NO_SPEAKER_DEFINED"},
	     {"ok>END"},
	     {where + ", dialogue entry 0 is not a JSON object; it is skipped.",
	      where + ", dialogue entry 2 is not a JSON object; it is skipped.",
	      where + ", option 0 is not a JSON object; it is skipped."}},
	    {"members of the wrong kind",
	     R"({"id": "c", "dialogue": [{"speaker": {"name": "Ada"}}], "options": [{"label": [1], "convoId": {}}]})",
	     {"NO_SPEAKER_DEFINED"},
	     {">END"},
	     {where + ", dialogue entry 0: \"speaker\" is not a text; \"NO_SPEAKER_DEFINED\" is used.",
	      where + ", option 0: \"label\" is not a text; \"\" is used.",
	      where + ", option 0: \"convoId\" is not a text; \"END\" is used."}},
	    {"an id of the wrong kind",
	     R"({"id": ["c"]})",
	     {},
	     {},
	     {"Conversation: \"id\" is not a text; \"NO_ID\" is used."}},
	};
	// In the third case, the null at index 3 is read like {} and yields a placeholder speaker,
	// while the string at 0 and the number at 2 are each skipped with a warning. The speakers are
	// therefore the named one and the placeholder, and option [1] at index 0 is skipped the same
	// way.
	for (const auto& k : cases) {
		SCOPED_TRACE(k.name);
		// Each case gets its own capture, so its warnings are compared exactly and in order.
		LogCapture log;
		Conversation conversation(nullptr, fixtures::json(k.json));
		EXPECT_EQ(speakers(conversation), k.speakers);
		EXPECT_EQ(labels(conversation), k.options);
		EXPECT_EQ(log.texts(Log::Level::Warning), k.warnings);
		// None of these inputs produces an error-level entry; damaged content is reported only as
		// warnings.
		EXPECT_EQ(log.count(Log::Level::Error), 0u);
	}
}

// Inside one entry, each line of text that has no text form is skipped on its own, while a
// triggers or conditions value that is not a list drops that whole list.
TEST(Conversation, LinesAndListsOfADialogueEntryThatCannotBeReadAreSkipped) {
	LogCapture log;
	// The third argument sets the prefix of this entry's warnings, here "Entry".
	Dialogue entry(
	    nullptr, fixtures::json(R"({"text": ["one", ["two"], {"x": 1}, "four"], "triggers": "wave", "conditions": 7})"),
	    "Entry");
	EXPECT_EQ(entry.text, (std::vector<std::string>{"one", "four"}));
	EXPECT_TRUE(entry.triggers.empty());
	EXPECT_TRUE(entry.conditions.empty());
	// The two skipped lines, ["two"] and then {"x": 1}, give two identical warnings, one for each
	// line, in the order they appear.
	EXPECT_EQ(log.texts(Log::Level::Warning),
	          (std::vector<std::string>{"Entry: a line of \"text\" is not a text; it is skipped.",
	                                    "Entry: a line of \"text\" is not a text; it is skipped.",
	                                    "Entry: \"triggers\" is not a list; no element is used.",
	                                    "Entry: \"conditions\" is not a list; no element is used."}));
}

// A condition built without a scenario has no condition table to ask, so evaluate() logs an error
// naming the condition's type and returns false.
TEST(Condition, WithoutAnImplementationTableItIsReportedAndFalse) {
	Condition condition(nullptr,
	                    fixtures::json(R"({"type": "hasKey", "args": {"key": {"type": "string", "value": "gate"}}})"));
	// The string-typed argument "key" joins stringData beside the empty "scenario" entry that
	// every event gets when no scenario is given.
	EXPECT_EQ(condition.event->stringData, (std::map<std::string, std::string>{{"key", "gate"}, {"scenario", ""}}));
	// The capture starts after construction, so only the messages of the evaluation are compared.
	LogCapture log;
	EXPECT_FALSE(condition.evaluate());
	EXPECT_EQ(log.texts(Log::Level::Error),
	          std::vector<std::string>{"No condition implementation found for condition hasKey"});
}

TEST(AssetConversation, BuildsItsConversationFromTheWholeEntryAndHoldsNothingToLoad) {
	LogCapture log;
	// createAsset picks the conversation type from "type" and hands the whole entry on, which is
	// why the conversation's id equals the asset's id.
	std::unique_ptr<Asset> asset(Asset::createAsset(
	    fixtures::json(R"({"id": "talk", "type": "conversation", "dialogue": [{"speaker": "Ada"}]})"), nullptr));
	auto* conversation = dynamic_cast<AssetConversation*>(asset.get());
	ASSERT_NE(conversation, nullptr);
	EXPECT_EQ(conversation->id, "talk");
	EXPECT_EQ(conversation->conversation->id, "talk");
	ASSERT_EQ(conversation->conversation->dialogue.size(), 1u);
	EXPECT_EQ(conversation->conversation->dialogue[0]->speaker, "Ada");
	// For this asset, load and unload only switch the loaded flag, and log nothing.
	conversation->load();
	EXPECT_TRUE(conversation->loaded);
	conversation->unload();
	EXPECT_FALSE(conversation->loaded);
	EXPECT_TRUE(log.entries.empty());
}
