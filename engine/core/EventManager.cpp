#include "core/EventManager.h"

#include "core/Event.h"

namespace vesk {

namespace {

// Erases the last occurrence of the manager from the list; its index, or -1.
int eraseLast(std::vector<EventManager*>& list, EventManager* manager) {
	for (size_t i = list.size(); i-- > 0;) {
		if (list[i] == manager) {
			list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
			return static_cast<int>(i);
		}
	}
	return -1;
}

} // namespace

EventManager::EventManager() = default;

EventManager::~EventManager() {
	while (!events.empty()) {
		delete events.front();
		events.pop_front();
	}
	while (!parentManagers.empty()) {
		removeParentManager(parentManagers.back());
	}
	while (!childManagers.empty()) {
		removeChildManager(childManagers.back());
	}
}

void EventManager::triggerEvent(std::string tag) {
	Event* event = new Event(std::move(tag));
	event->manager = this;
	events.push_back(event);
}

void EventManager::addEventListener(std::string tag, Listener listener) {
	listeners[std::move(tag)].push_back(std::move(listener));
}

void EventManager::handle(Event* event) {
	// A copy, so that listeners added (or removed) while this event is handled do not change who
	// hears it.
	const std::vector<Listener> current = listeners[event->tag];
	for (const Listener& listener : current) {
		// An empty callback has nothing to call; calling it would end the program.
		if (!listener) {
			continue;
		}
		event->handlingManager = this;
		listener(event);
	}
	for (EventManager* childManager : childManagers) {
		childManager->handle(event);
	}
}

void EventManager::update(Step*) {
	// Events queued by listeners are appended, so they are reached in this same loop.
	while (!events.empty()) {
		Event* event = events.front();
		events.pop_front();
		handle(event);
		delete event;
	}
}

int EventManager::removeParentManager(EventManager* other) {
	int index = eraseLast(parentManagers, other);
	if (index >= 0) {
		other->removeChildManager(this);
	}
	return index;
}

int EventManager::removeChildManager(EventManager* other) {
	int index = eraseLast(childManagers, other);
	if (index >= 0) {
		other->removeParentManager(this);
	}
	return index;
}

} // namespace vesk
