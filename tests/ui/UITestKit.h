#pragma once
// Helpers of the UI tests: a fixture that leaves the process-wide mouse and the UI's shared
// shader and collider mesh as it found them, ticks the way the game loop does (update, then the
// mouse's edges cleared), and a recorder of the mouse events a box's listeners hear.

#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Mouse.h"
#include "core/Step.h"
#include "core/Transform.h"
#include "support/GLEnvironment.h"
#include "ui/NodeUI.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace uitest {

inline void resetMouse() {
	Mouse& mouse = Mouse::getInstance();
	mouse.pressed.clear();
	mouse.justPressed.clear();
	mouse.justReleased.clear();
	mouse.scrollDelta = 0;
	mouse.x = 0;
	mouse.y = 0;
}

// What the loop does after drawing: the edges of this tick are gone.
inline void endTick() {
	Mouse& mouse = Mouse::getInstance();
	mouse.justPressed.clear();
	mouse.justReleased.clear();
	mouse.scrollDelta = 0;
}

class UIGLTest : public testing::Test {
protected:
	Step step;
	int tick = 0;

	void SetUp() override { resetMouse(); }
	void TearDown() override {
		resetMouse();
		// Built again by the next test's first box, as after a new start-up.
		NodeUI::releaseShared();
		glUseProgram(0);
		glBindVertexArray(0);
		expectNoGLError("test end");
	}

	// One tick of the node (usually a layer), then the end of the tick.
	void runTick(NodeUpdatable* node) {
		node->update(&step);
		endTick();
		++tick;
	}
};

// One event as a listener heard it.
struct Heard {
	int tick;
	std::string tag;
	float delta = 0.f;
	bool operator==(const Heard& o) const { return tick == o.tick && tag == o.tag && delta == o.delta; }
};
inline std::ostream& operator<<(std::ostream& out, const Heard& h) {
	out << h.tag << "@" << h.tick;
	if (h.tag == "mousewheel") {
		out << "(" << h.delta << ")";
	}
	return out;
}

// Listens to the six mouse events of a box and notes the tick each is heard in.
inline void listen(NodeUI* node, const int& tick, std::vector<Heard>& heard) {
	for (const char* tag : {"mousedown", "mouseup", "click", "mousein", "mouseout", "mousewheel"}) {
		node->eventManager->addEventListener(tag, [&tick, &heard](vesk::Event* event) {
			auto delta = event->floatData.find("delta");
			heard.push_back({tick, event->tag, delta != event->floatData.end() ? delta->second : 0.f});
		});
	}
}

// Where a node's transform puts a point of its own, in the coordinates of the tree's root.
inline glm::vec3 placeOf(Transform* t, glm::vec3 local = glm::vec3(0.f)) {
	return glm::vec3(t->getCumulativeModelMatrix() * glm::vec4(local, 1.f));
}

} // namespace uitest
