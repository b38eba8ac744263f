/*
 * Builds and owns one Bullet discrete dynamics world with the collision configuration, dispatcher,
 * broadphase and solver it needs, and steps it from the engine's update. The destructor takes down
 * every constraint and collision object still in the world before the world itself, then the parts
 * in reverse order of creation.
 */
#include "physics/BulletWorld.h"

#include "core/Step.h"

#include <btBulletDynamicsCommon.h>

BulletWorld::BulletWorld(glm::vec3 gravity) {
	btDefaultCollisionConstructionInfo info;
	// Null pools let the collision configuration allocate its own pools, each sized for 4096
	// elements.
	info.m_persistentManifoldPool = nullptr;
	info.m_collisionAlgorithmPool = nullptr;
	info.m_defaultMaxPersistentManifoldPoolSize = 4096;
	info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
	info.m_customCollisionAlgorithmMaxElementSize = 0;
	info.m_useEpaPenetrationAlgorithm = true;
	collisionConfiguration = new btDefaultCollisionConfiguration(info);
	dispatcher = new btCollisionDispatcher(collisionConfiguration);
	broadphase = new btDbvtBroadphase(nullptr);
	solver = new btSequentialImpulseConstraintSolver();
	world = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, collisionConfiguration);
	maxSubSteps = 1;
	// With one substep of 1/60 s, a tick longer than 1/60 s still advances the world by at most
	// one fixed step.
	fixedTimeStep = 1.f / 60.f;
	world->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
}

BulletWorld::~BulletWorld() {
	// Constraints go first because they refer to bodies that are deleted below; the reverse walk
	// keeps the indices still to visit valid while entries are removed.
	for (int i = world->getNumConstraints() - 1; i >= 0; --i) {
		btTypedConstraint* constraint = world->getConstraint(i);
		world->removeConstraint(constraint);
		delete constraint;
	}
	btCollisionObjectArray& objects = world->getCollisionObjectArray();
	for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i) {
		btCollisionObject* object = objects[i];
		btRigidBody* body = btRigidBody::upcast(object);
		if (body != nullptr && body->getMotionState() != nullptr) {
			delete body->getMotionState();
		}
		world->removeCollisionObject(object);
		delete object;
	}
	// The world goes before the solver, broadphase, dispatcher and configuration because it uses
	// all of them.
	delete world;
	delete solver;
	delete broadphase;
	delete dispatcher;
	delete collisionConfiguration;
}

void BulletWorld::update(Step* step) {
	world->stepSimulation(static_cast<float>(step->deltaTime), maxSubSteps, fixedTimeStep);
}
