/*
 * Gives the physics node interface its default behaviour: a translation only flags a realign,
 * realign clears the flag, and the centred force and impulse go to applyForce and applyImpulse at
 * getPhysicsBodyCenter.
 */
#include "physics/NodePhysicsBody.h"

NodePhysicsBody::NodePhysicsBody() = default;

void NodePhysicsBody::update(Step*) {}

void NodePhysicsBody::translatePhysical(glm::vec3, bool) {
	needsRealign = true;
}

void NodePhysicsBody::realign() {
	needsRealign = false;
}

void NodePhysicsBody::applyForceToCenter(glm::vec3 force) {
	applyForce(force, getPhysicsBodyCenter());
}

void NodePhysicsBody::applyImpulseToCenter(glm::vec3 impulse) {
	applyImpulse(impulse, getPhysicsBodyCenter());
}
