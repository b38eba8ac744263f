#pragma once
// vesk::EventManager: a queue of vesk::Events with listeners per tag. Triggering only queues an
// event; the holder updates the manager once per tick, which hands every queued event to the
// listeners of its tag (and to the child managers) in queue order and deletes it. Events that
// listeners queue meanwhile are delivered in the same update. Depends on Event, NodeUpdatable.

#include "core/NodeUpdatable.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vesk {

class Event;

class EventManager : public virtual NodeUpdatable {
public:
	using Listener = std::function<void(Event*)>;

	// Oldest first; the manager owns the queued events.
	std::deque<Event*> events;
	std::vector<EventManager*> parentManagers;
	// Managers that also handle every event this one handles.
	std::vector<EventManager*> childManagers;
	// Per tag, in registration order. Holders may edit a tag's list directly.
	std::map<std::string, std::vector<Listener>> listeners;

	EventManager();
	~EventManager() override;

	EventManager(const EventManager&) = delete;
	EventManager& operator=(const EventManager&) = delete;

	// Queues a new event with the tag; no listener runs before the next update.
	void triggerEvent(std::string tag);
	void addEventListener(std::string tag, Listener listener);
	// Calls the listeners of the event's tag, then the child managers' handle.
	void handle(Event* event);
	// Delivers and deletes every queued event, including those queued while delivering.
	void update(Step* step) override;

	// Unlinks the last occurrence of the other manager on both sides; its index, or -1.
	int removeParentManager(EventManager* other);
	int removeChildManager(EventManager* other);
};

} // namespace vesk
