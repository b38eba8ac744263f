#pragma once
// BulletWorld: one Bullet discrete dynamics world with the configuration, dispatcher, broadphase
// and solver it runs on. Physics bodies register their rigid bodies in `world`; an update steps
// the simulation by the tick's delta time in at most one fixed step. When the world goes it takes
// with it every constraint and collision object still registered (and a rigid body's motion
// state), but never a collision shape: shapes belong to whoever made them.
// Depends on core (node interfaces, Step) and Bullet.

#include "core/NodeUpdatable.h"

#include <glm/vec3.hpp>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

class BulletWorld : public virtual NodeUpdatable {
public:
	btDefaultCollisionConfiguration* collisionConfiguration;
	btCollisionDispatcher* dispatcher;
	btBroadphaseInterface* broadphase;
	btSequentialImpulseConstraintSolver* solver;
	// Public: bodies, the debug view and the UI's picking call Bullet on it directly.
	btDiscreteDynamicsWorld* world;
	int maxSubSteps;
	float fixedTimeStep;

	explicit BulletWorld(glm::vec3 gravity);
	~BulletWorld() override;

	// Advances the simulation by the step's delta time.
	void update(Step* step) override;

	// The world owns Bullet objects through raw pointers: a copy would delete them twice.
	BulletWorld(const BulletWorld&) = delete;
	BulletWorld& operator=(const BulletWorld&) = delete;
};
