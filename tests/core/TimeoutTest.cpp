/*
 * Tests Timeout, a node that, while active, adds each step's deltaTime to elapsedSeconds. It
 * queues start, progress and complete events on its own eventManager, and each queued event is
 * delivered on the next update. Recorder stamps every delivered event with the update number, so
 * the tests can check that one-update lag. The complete listener is passed to the constructor.
 * Progress events are queued only when a "progress" listener is registered.
 */
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Step.h"
#include "core/Timeout.h"
#include "core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Records every event a timeout delivers, with the number of the update that delivered it.
struct Recorder {
	struct Heard {
		int update;
		std::string tag;
		float progress;
		// Events with no "progress" value are recorded as -1; progress is compared exactly.
		bool operator==(const Heard& o) const { return update == o.update && tag == o.tag && progress == o.progress; }
	};
	std::vector<Heard> heard;
	int update = 0;

	// Captures this, so the Recorder must outlive every Timeout it listens to.
	std::function<void(vesk::Event*)> listener() {
		return [this](vesk::Event* e) {
			auto p = e->floatData.find("progress");
			heard.push_back({update, e->tag, p != e->floatData.end() ? p->second : -1.f});
		};
	}
	void listenTo(Timeout& t, bool progress = true) {
		t.eventManager->addEventListener("start", listener());
		if (progress) {
			t.eventManager->addEventListener("progress", listener());
		}
	}
	void run(Timeout& t, Step& step, int updates) {
		for (int i = 0; i < updates; ++i) {
			// The counter goes up before update, so events are stamped with the update that
			// delivered them.
			++update;
			t.update(&step);
		}
	}
};

// A step record whose deltaTime is set.
struct StepOf : Step {
	// Set in the body because the Step base is built first.
	explicit StepOf(double dt) { deltaTime = dt; }
};

} // namespace

TEST(Timeout, EventsArriveOneUpdateAfterTheyAreQueued) {
	Recorder r;
	Timeout t(1.5, r.listener());
	r.listenTo(t);
	t.start();
	StepOf step(0.5);
	r.run(t, step, 5);
	// Trace, 1.5 s in 0.5 s steps: start() queues start, heard at update 1; updates 1 to 3 reach
	// 0.5, 1.0 and 1.5, each queuing progress heard one update later; 1.5 also queues complete,
	// heard with the last progress at update 4.
	const std::vector<Recorder::Heard> expected = {
	    {1, "start", -1.f},          {2, "progress", 1.f / 3.f}, {3, "progress", 2.f / 3.f},
	    {4, "progress", 1.f},        {4, "complete", -1.f},
	};
	EXPECT_EQ(r.heard, expected);
	EXPECT_TRUE(t.isComplete);
	EXPECT_EQ(t.elapsedSeconds, 1.5);
}

TEST(Timeout, NoProgressEventsWithoutAListener) {
	Recorder r;
	Timeout t(1.0, r.listener());
	r.listenTo(t, false);
	t.start();
	StepOf step(0.25);
	for (int i = 0; i < 3; ++i) {
		t.update(&step);
		// With no progress listener, nothing is queued while the timeout runs (elapsed 0.25 to
		// 0.75); complete is queued on the fourth update and heard on the fifth.
		EXPECT_TRUE(t.eventManager->events.empty());
	}
	r.run(t, step, 2);
	EXPECT_EQ(r.heard.size(), 2u); // start and complete
	EXPECT_EQ(t.eventManager->listeners.count("progress"), 0u);
}

TEST(Timeout, IdleTimeoutNeitherAdvancesNorDelivers) {
	Recorder r;
	Timeout t(1.0, r.listener());
	r.listenTo(t);
	StepOf step(0.5);
	// Never started: updates leave elapsedSeconds at 0, and complete() alone queues an event for
	// the next update without setting active.
	r.run(t, step, 3);
	EXPECT_TRUE(r.heard.empty());
	EXPECT_EQ(t.elapsedSeconds, 0.0);
	EXPECT_FALSE(t.active);

	// Completing it by hand still counts, without it ever having run.
	t.complete();
	r.run(t, step, 1);
	EXPECT_EQ(r.heard, (std::vector<Recorder::Heard>{{4, "complete", -1.f}}));
	EXPECT_TRUE(t.isComplete);
	EXPECT_FALSE(t.active);
}

TEST(Timeout, StartTwiceQueuesOneStartAndRestartRunsAgain) {
	Recorder r;
	Timeout t(0.5, r.listener());
	r.listenTo(t, false);
	t.start();
	// A second start while already started queues nothing more.
	t.start();
	StepOf step(0.5);
	r.run(t, step, 2);
	EXPECT_EQ(r.heard, (std::vector<Recorder::Heard>{{1, "start", -1.f}, {2, "complete", -1.f}}));

	// restart resets elapsed time, isComplete and active, and queues a new start: 0.25, then 0.5
	// queues complete, delivered on the following update.
	t.restart();
	EXPECT_FALSE(t.isComplete);
	EXPECT_TRUE(t.active);
	EXPECT_EQ(t.elapsedSeconds, 0.0);
	StepOf small(0.25);
	r.run(t, small, 1);
	EXPECT_EQ(t.elapsedSeconds, 0.25);
	EXPECT_EQ(r.heard.back().tag, "start");
	r.run(t, small, 2);
	EXPECT_EQ(r.heard.back().tag, "complete");
	EXPECT_EQ(r.heard.size(), 4u);
}

TEST(Timeout, ZeroDurationReportsFullProgressNotNaN) {
	Recorder r;
	Timeout t(0.0, r.listener());
	r.listenTo(t);
	t.start();
	// Zero duration with zero time still gives progress 1 rather than 0/0.
	StepOf still(0.0);
	r.run(t, still, 2);
	ASSERT_EQ(r.heard.size(), 3u);
	EXPECT_EQ(r.heard[1].tag, "progress");
	EXPECT_FALSE(std::isnan(r.heard[1].progress));
	EXPECT_EQ(r.heard[1].progress, 1.f);
	EXPECT_EQ(r.heard[2].tag, "complete");
}

TEST(Timeout, NegativeDeltaTimeGoesBack) {
	Recorder r;
	Timeout t(1.0, r.listener());
	r.listenTo(t);
	t.start();
	StepOf forward(0.5);
	StepOf back(-0.25);
	r.run(t, forward, 1);
	// 0.5 − 0.25 − 0.25 gives 0.0; the last progress heard is 0.25, the one queued after the first
	// backward step.
	r.run(t, back, 2);
	EXPECT_EQ(t.elapsedSeconds, 0.0);
	EXPECT_EQ(r.heard.back().progress, 0.25f);
	EXPECT_FALSE(t.isComplete);
}

TEST(Timeout, WithoutACompleteListenerItStillCompletes) {
	// A null complete listener still lets the timeout finish, and leaves nothing queued after the
	// next update.
	Timeout t(0.5, nullptr);
	t.start();
	StepOf step(1.0);
	t.update(&step);
	t.update(&step);
	EXPECT_TRUE(t.isComplete);
	EXPECT_TRUE(t.eventManager->events.empty());
}

// Hung below a Transform, the tree updates it and deletes it with its queued events.
TEST(Timeout, RunsAndGoesWithItsTransform) {
	bool completed = false;
	Transform* root = new Transform();
	Timeout* t = new Timeout(1.0, [&](vesk::Event*) { completed = true; });
	root->addChild(t, false);
	t->start();
	StepOf step(0.6);
	// Through the tree: 0.6 + 0.6 passes 1.0, so the second update completes it, and the third
	// delivers the callback.
	root->update(&step);
	root->update(&step);
	EXPECT_TRUE(t->isComplete);
	EXPECT_FALSE(completed);
	root->update(&step);
	EXPECT_TRUE(completed);
	// The start queued here is still pending when root, and the timeout with it, is deleted.
	t->restart();
	delete root;
}
