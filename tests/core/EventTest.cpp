/*
 * Exercises two pieces: EventManager, which queues events and hands them to listeners only in
 * update(), and Event, which reads its tag and typed arguments from a JSON object. The manager
 * tests cover dispatch order, events queued while listeners run, listeners added during dispatch,
 * deletion of queued events on destruction, and the links to child and parent managers kept on
 * both sides. The JSON tests check how each argument's type word and value pick its map, and which
 * malformed parts are logged and skipped. Event::argumentTypes and Log::throwOnError are static,
 * so the tests that change them put them back before finishing.
 */
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Log.h"

#include "support/LogCapture.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using vesk::Event;
using vesk::EventManager;

namespace {

// Reads test JSON with the builder's default settings. A failed parse fails the test and shows the
// reader's message, though the value is still returned.
Json::Value parse(const std::string& text) {
	Json::Value value;
	Json::CharReaderBuilder builder;
	std::string errors;
	std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
	return value;
}

} // namespace

TEST(EventManager, TriggerOnlyQueuesUntilUpdate) {
	EventManager m;
	std::vector<std::string> heard;
	m.addEventListener("a", [&](Event* e) { heard.push_back(e->tag); });
	m.triggerEvent("a");
	m.triggerEvent("nobody listens");
	EXPECT_TRUE(heard.empty());
	// Both events are queued, including the one nobody listens to, and each records the manager
	// that queued it.
	ASSERT_EQ(m.events.size(), 2u);
	EXPECT_EQ(m.events.front()->manager, &m);
	m.update(nullptr);
	EXPECT_EQ(heard, std::vector<std::string>{"a"});
	EXPECT_TRUE(m.events.empty());
	// The first update emptied the queue, so a second one finds nothing to deliver.
	m.update(nullptr);
	EXPECT_EQ(heard.size(), 1u);
}

// Queue order, registration order, events queued by listeners and listeners added by listeners.
TEST(EventManager, DispatchOrderWithinOneUpdate) {
	EventManager m;
	std::vector<std::string> calls;
	m.addEventListener("first", [&](Event* e) {
		EXPECT_EQ(e->handlingManager, &m);
		calls.push_back("first/1");
		m.triggerEvent("chained");
		// Added while "first" is handled: hears the next "first", not this one.
		m.addEventListener("first", [&](Event*) { calls.push_back("first/late"); });
	});
	m.addEventListener("first", [&](Event* e) {
		EXPECT_EQ(e->handlingManager, &m);
		calls.push_back("first/2");
	});
	m.addEventListener("second", [&](Event*) { calls.push_back("second"); });
	m.addEventListener("chained", [&](Event*) { calls.push_back("chained"); });

	m.triggerEvent("first");
	m.triggerEvent("second");
	m.update(nullptr);
	// "chained" was queued while "first" was being handled, yet it is still delivered in the same
	// update, after "second". "first/late" did not hear the event that was being handled when it
	// was added.
	EXPECT_EQ(calls, (std::vector<std::string>{"first/1", "first/2", "second", "chained"}));

	calls.clear();
	m.triggerEvent("first");
	m.update(nullptr);
	// This round's "first/1" adds another late listener, but only the one added in the first round
	// hears this event.
	EXPECT_EQ(calls, (std::vector<std::string>{"first/1", "first/2", "first/late", "chained"}));
}

TEST(EventManager, ArgumentsReachTheListener) {
	EventManager m;
	Event* event = new Event(std::string("hit"));
	event->setFloatData("force", 2.5f);
	event->setIntData("count", 3);
	event->setStringData("who", "me");
	event->setIntData("count", 4);
	event->manager = &m;
	// The event is built and queued by hand rather than through triggerEvent. The queue is
	// expected to delete it, as the destruction test below relies on. The second setIntData
	// replaces 3 with 4.
	m.events.push_back(event);
	int heard = 0;
	m.addEventListener("hit", [&](Event* e) {
		EXPECT_EQ(e->floatData.at("force"), 2.5f);
		EXPECT_EQ(e->intData.at("count"), 4);
		EXPECT_EQ(e->stringData.at("who"), "me");
		++heard;
	});
	m.update(nullptr);
	EXPECT_EQ(heard, 1);
}

TEST(EventManager, DestroyingDeletesQueuedEventsWithoutCallingListeners) {
	bool called = false;
	{
		EventManager m;
		m.addEventListener("a", [&](Event*) { called = true; });
		m.triggerEvent("a");
		m.triggerEvent("a");
	}
	// The leak checker of the sanitizer build shows the two events were deleted.
	EXPECT_FALSE(called);
}

TEST(EventManager, AnEmptyListenerIsPassedOver) {
	EventManager m;
	int calls = 0;
	// The null listener is kept in the list but skipped, so only the real one counts.
	m.addEventListener("a", nullptr);
	m.addEventListener("a", [&](Event*) { ++calls; });
	m.triggerEvent("a");
	m.update(nullptr);
	EXPECT_EQ(calls, 1);
}

TEST(EventManager, ChildManagersHearWhatTheParentHandlesAndUnlinkBothSides) {
	EventManager parent;
	std::vector<std::string> calls;
	parent.addEventListener("a", [&](Event* e) {
		EXPECT_EQ(e->handlingManager, &parent);
		calls.push_back("parent");
	});
	{
		EventManager child;
		child.addEventListener("a", [&](Event* e) {
			EXPECT_EQ(e->handlingManager, &child);
			EXPECT_EQ(e->manager, &parent);
			calls.push_back("child");
		});
		// The link is made by hand on both sides. The child's listeners run after the parent's,
		// with handlingManager set to the child while manager stays the parent.
		parent.childManagers.push_back(&child);
		child.parentManagers.push_back(&parent);
		parent.triggerEvent("a");
		parent.update(nullptr);
		EXPECT_EQ(calls, (std::vector<std::string>{"parent", "child"}));
		// The child's destruction takes it off the parent's list.
	}
	EXPECT_TRUE(parent.childManagers.empty());

	EventManager other;
	parent.childManagers.push_back(&other);
	other.parentManagers.push_back(&parent);
	// removeChildManager returns -1 for a manager that is not a child and 0 once it has unlinked
	// one. Unlinking also clears the child's parent list, so removing again from the child's side
	// gives -1.
	EXPECT_EQ(parent.removeChildManager(&parent), -1);
	EXPECT_EQ(parent.removeChildManager(&other), 0);
	EXPECT_TRUE(other.parentManagers.empty());
	EXPECT_EQ(other.removeParentManager(&parent), -1);
}

// One row per argument, read from {"args": {"x": <argument>}}.
TEST(EventJson, ArgumentKinds) {
	struct Row {
		const char* argument;
		const char* kind; // "float", "int", "string" or "none"
		double number;
		const char* text;
	};
	// Type words match regardless of case, and "double" counts as float. An int truncates, so 3.9
	// becomes 3, and a string type turns the number 12 into "12". With no type, a number becomes a
	// float and a text a string, while booleans, null, arrays and objects are dropped. None of
	// these rows logs anything.
	const Row rows[] = {
	    {R"({"type": "int", "value": 3})", "int", 3, ""},
	    {R"({"type": "Int", "value": 3.9})", "int", 3, ""},
	    {R"({"type": "FLOAT", "value": 0.1})", "float", 0.1, ""},
	    {R"({"type": "double", "value": 7})", "float", 7, ""},
	    {R"({"type": "string", "value": "hello"})", "string", 0, "hello"},
	    {R"({"type": "STRING", "value": 12})", "string", 0, "12"},
	    {R"({"value": 2})", "float", 2, ""},
	    {R"({"value": -2.5})", "float", -2.5, ""},
	    {R"({"value": "text"})", "string", 0, "text"},
	    {R"({"value": true})", "none", 0, ""},
	    {R"({"value": null})", "none", 0, ""},
	    {R"({"value": [1, 2]})", "none", 0, ""},
	    {R"({"value": {"a": 1}})", "none", 0, ""},
	    {R"({})", "none", 0, ""},
	    // A missing value reads as 0 or the empty text.
	    {R"({"type": "int"})", "int", 0, ""},
	    {R"({"type": "string"})", "string", 0, ""},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.argument);
		LogCapture log;
		// Wraps each argument as {"type": "t", "args": {"x": <argument>}}.
		Event e(parse(std::string(R"({"type": "t", "args": {"x": )") + row.argument + "}}"));
		EXPECT_EQ(e.tag, "t");
		EXPECT_TRUE(log.entries.empty());
		const std::string kind = row.kind;
		// Exactly one of the three maps, or none, receives "x".
		EXPECT_EQ(e.intData.size(), kind == "int" ? 1u : 0u);
		EXPECT_EQ(e.floatData.size(), kind == "float" ? 1u : 0u);
		EXPECT_EQ(e.stringData.size(), kind == "string" ? 1u : 0u);
		if (kind == "int") {
			EXPECT_EQ(e.intData["x"], static_cast<int>(row.number));
		} else if (kind == "float") {
			EXPECT_EQ(e.floatData["x"], static_cast<float>(row.number));
		} else if (kind == "string") {
			EXPECT_EQ(e.stringData["x"], row.text);
		}
	}
}

TEST(EventJson, SeveralArgumentsAndNoManagers) {
	Event e(parse(R"({"type": "say", "args": {
		"a": {"type": "int", "value": 3}, "b": {"value": 2},
		"c": {"value": "words"}, "d": {"value": true}}})"));
	EXPECT_EQ(e.tag, "say");
	// "d", whose value is a boolean with no type, is dropped silently. An Event read from JSON has
	// no manager, and "{}" gives an empty tag.
	EXPECT_EQ(e.intData, (std::map<std::string, int>{{"a", 3}}));
	EXPECT_EQ(e.floatData, (std::map<std::string, float>{{"b", 2.f}}));
	EXPECT_EQ(e.stringData, (std::map<std::string, std::string>{{"c", "words"}}));
	EXPECT_EQ(e.manager, nullptr);
	EXPECT_EQ(e.handlingManager, nullptr);

	Event empty(parse("{}"));
	EXPECT_EQ(empty.tag, "");
}

TEST(EventJson, RegisteredTypeWords) {
	// The registry replaces the built-in words and still matches regardless of case. "ODD" maps to
	// 7, which is none of the three kinds, so "o" lands in no map and nothing is logged.
	Event::argumentTypes = {{"REAL", Event::FloatArgument}, {"NAME", Event::StringArgument},
	                        {"WHOLE", Event::IntArgument}, {"ODD", 7}};
	LogCapture log;
	Event e(parse(R"({"args": {"r": {"type": "real", "value": 1.5}, "n": {"type": "Name", "value": "x"},
		"w": {"type": "whole", "value": 9}, "o": {"type": "odd", "value": 1}}})"));
	// Cleared straight after construction so that later tests see an empty registry.
	Event::argumentTypes.clear();
	EXPECT_TRUE(log.entries.empty());
	EXPECT_EQ(e.floatData, (std::map<std::string, float>{{"r", 1.5f}}));
	EXPECT_EQ(e.stringData, (std::map<std::string, std::string>{{"n", "x"}}));
	EXPECT_EQ(e.intData, (std::map<std::string, int>{{"w", 9}}));
}

// Hand-written content with parts of the wrong kind: each is reported and skipped, the rest read.
TEST(EventJson, BadPartsAreReportedAndSkipped) {
	struct Row {
		const char* json;
		Log::Level level;
		const char* message;
		const char* tag;
	};
	// Only an unknown type word is an Error, and every other fault is a Warning. Each row logs
	// exactly one entry and stores no argument, but the tag is kept whenever "type" was a string.
	// The 1e20 value fails as an integer, as does the text "3".
	const Row rows[] = {
	    {R"({"type": "t", "args": {"x": {"type": "colour", "value": 1}}})", Log::Level::Error,
	     "Invalid argument type", "t"},
	    {R"([1, 2])", Log::Level::Warning, "Invalid event: not a JSON object", ""},
	    {R"("click")", Log::Level::Warning, "Invalid event: not a JSON object", ""},
	    {R"({"type": ["t"]})", Log::Level::Warning, "Invalid event: \"type\" is not a string", ""},
	    {R"({"type": 5})", Log::Level::Warning,
	     "Invalid event: \"type\" is not a string", ""},
	    {R"({"type": "t", "args": [1]})", Log::Level::Warning, "Invalid event \"t\": \"args\" is not an object", "t"},
	    {R"({"type": "t", "args": {"x": 5}})", Log::Level::Warning, "Invalid event argument \"x\": not an object",
	     "t"},
	    {R"({"type": "t", "args": {"x": {"type": 1, "value": 1}}})", Log::Level::Warning,
	     "Invalid event argument \"x\": \"type\" is not a string", "t"},
	    {R"({"type": "t", "args": {"x": {"type": "float", "value": "fast"}}})", Log::Level::Warning,
	     "Invalid event argument \"x\": \"value\" is not a number", "t"},
	    {R"({"type": "t", "args": {"x": {"type": "int", "value": "3"}}})", Log::Level::Warning,
	     "Invalid event argument \"x\": \"value\" is not an integer", "t"},
	    {R"({"type": "t", "args": {"x": {"type": "int", "value": 1e20}}})", Log::Level::Warning,
	     "Invalid event argument \"x\": \"value\" is not an integer", "t"},
	    {R"({"type": "t", "args": {"x": {"type": "string", "value": ["a"]}}})", Log::Level::Warning,
	     "Invalid event argument \"x\": \"value\" is not a text", "t"},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.json);
		LogCapture log;
		Event e(parse(row.json));
		ASSERT_EQ(log.entries.size(), 1u);
		EXPECT_TRUE(log.has(row.level, row.message));
		EXPECT_EQ(e.tag, row.tag);
		EXPECT_TRUE(e.intData.empty() && e.floatData.empty() && e.stringData.empty());
	}

	// Good arguments beside a bad one are kept.
	LogCapture log;
	// "a" fails because its value is an object, but "b" beside it is still read.
	Event mixed(parse(R"({"type": "t", "args": {"a": {"type": "int", "value": {}}, "b": {"type": "int", "value": 2}}})"));
	EXPECT_TRUE(log.hasWarning("Invalid event argument \"a\": \"value\" is not an integer"));
	EXPECT_EQ(mixed.intData, (std::map<std::string, int>{{"b", 2}}));
}

TEST(EventJsonDeathTest, UnknownTypeWordEndsTheProgramWithTheErrorSwitch) {
	Json::Value json = parse(R"({"args": {"x": {"type": "colour", "value": 1}}})");
	// With this switch on, the Error-level report of an unknown type word is expected to kill the
	// child process that EXPECT_DEATH runs, with output matching the message. The switch is turned
	// off again afterwards.
	Log::throwOnError = true;
	EXPECT_DEATH(Event{json}, "Invalid argument type");
	Log::throwOnError = false;
}
