#pragma once
// Timeout: measures a duration in game time and announces "start", "progress" (float argument
// "progress", 0 to 1) and "complete" on its own event manager. It advances by each tick's
// deltaTime while updated, usually as a child below a Transform. Events it queues during one
// update reach their listeners in the next. Depends on EventManager, NodeUpdatable, NodeChild.

#include "core/NodeChild.h"
#include "core/NodeUpdatable.h"

#include <functional>
#include <string>

namespace vesk {
class Event;
class EventManager;
} // namespace vesk

class Timeout : public virtual NodeUpdatable, public virtual NodeChild {
public:
	// The duration has been reached, or complete() was called. (Named apart from complete(),
	// which C++ cannot give the same name as a field.)
	bool isComplete;
	// start() has been called since construction or the last restart().
	bool active;
	double elapsedSeconds;
	double targetSeconds;
	// Owned.
	vesk::EventManager* eventManager;

	// onComplete listens for "complete".
	Timeout(double targetSeconds, std::function<void(vesk::Event*)> onComplete);
	~Timeout() override;

	Timeout(const Timeout&) = delete;
	Timeout& operator=(const Timeout&) = delete;

	// Queues "start" (when someone listens for it) and begins counting; does nothing while already
	// active.
	virtual void start();
	// Ends at once: elapsed becomes the target and "complete" is queued.
	virtual void complete();
	// Back to idle at 0, then start().
	void restart();

	void update(Step* step) override;

private:
	// The progress event's value: elapsed / target, at most 1; 1 for a target of 0 or less.
	double progress() const;
	// Whether an event of the tag would reach anyone: a listener for it, or a child manager.
	bool heard(const std::string& tag) const;
};
