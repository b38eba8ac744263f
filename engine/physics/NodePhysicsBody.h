#pragma once
// NodePhysicsBody: the interface of a scene node that physics moves. The node can be translated
// and rotated through its body, pushed by forces and impulses, and realigned, which copies the
// body's pose onto the node's child Transform. The node's own update does nothing: whoever drives
// the body decides when to realign, and the node's children are not updated through it.
// Depends on core (Entity) and glm.

#include "core/Entity.h"

#include <glm/vec3.hpp>

class NodePhysicsBody : public virtual Entity {
public:
	// Set after construction and after every physical move, so that a body that sleeps still
	// realigns once more; cleared by realign.
	bool needsRealign = true;

	NodePhysicsBody();

	void update(Step* step) override;

	virtual void translatePhysical(glm::vec3 v, bool relative);
	virtual void realign();
	virtual void applyForce(glm::vec3 force, glm::vec3 point) = 0;
	virtual void applyForceToCenter(glm::vec3 force);
	virtual void applyImpulse(glm::vec3 impulse, glm::vec3 point) = 0;
	virtual void applyImpulseToCenter(glm::vec3 impulse);
	virtual glm::vec3 getPhysicsBodyCenter() = 0;
};
