#include "core/Timeout.h"

#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Step.h"

#include <algorithm>
#include <utility>

Timeout::Timeout(double targetSeconds, std::function<void(vesk::Event*)> onComplete)
    : isComplete(false), active(false), elapsedSeconds(0), targetSeconds(targetSeconds),
      eventManager(new vesk::EventManager()) {
	eventManager->addEventListener("complete", std::move(onComplete));
}

Timeout::~Timeout() { delete eventManager; }

void Timeout::start() {
	if (active) {
		return;
	}
	// A playing scene restarts its timeout in every tick of a stretch; an event nobody hears would
	// cost an allocation each time.
	if (heard("start")) {
		eventManager->triggerEvent("start");
	}
	active = true;
}

bool Timeout::heard(const std::string& tag) const {
	auto found = eventManager->listeners.find(tag);
	return (found != eventManager->listeners.end() && !found->second.empty()) || !eventManager->childManagers.empty();
}

void Timeout::complete() {
	isComplete = true;
	elapsedSeconds = targetSeconds;
	eventManager->triggerEvent("complete");
}

void Timeout::restart() {
	isComplete = false;
	active = false;
	elapsedSeconds = 0;
	start();
}

double Timeout::progress() const {
	// A zero duration would divide 0 by 0; it is over as soon as it runs.
	if (targetSeconds <= 0) {
		return 1.0;
	}
	return std::min(elapsedSeconds / targetSeconds, 1.0);
}

void Timeout::update(Step* step) {
	// Deliver what earlier updates (and start or complete calls since) queued.
	eventManager->update(step);
	if (isComplete || !active) {
		return;
	}
	elapsedSeconds += step->deltaTime;

	// Progress events cost an allocation each tick, so they are made only for someone.
	if (heard("progress")) {
		vesk::Event* event = new vesk::Event("progress");
		event->setFloatData("progress", static_cast<float>(progress()));
		event->manager = eventManager;
		eventManager->events.push_back(event);
	}

	if (elapsedSeconds >= targetSeconds) {
		complete();
	}
}
