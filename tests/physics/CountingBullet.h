#pragma once
// Bullet objects that count their deletions, so tests see exactly what the world and the body
// nodes delete and what they leave alone.

#include <btBulletDynamicsCommon.h>

struct Deletions {
	int bodies = 0;
	int objects = 0;
	int motionStates = 0;
	int shapes = 0;
	int constraints = 0;
};

// Every counting object below adds to this record; tests reset it first.
inline Deletions& deletions() {
	static Deletions record;
	return record;
}

// A sphere: a box's inline members make GCC warn about Bullet's own code in every test file.
struct CountingShape : btSphereShape {
	explicit CountingShape(btScalar radius) : btSphereShape(radius) {}
	~CountingShape() override { ++deletions().shapes; }
};

struct CountingMotionState : btDefaultMotionState {
	explicit CountingMotionState(const btTransform& start = btTransform::getIdentity()) : btDefaultMotionState(start) {}
	~CountingMotionState() override { ++deletions().motionStates; }
};

struct CountingBody : btRigidBody {
	CountingBody(btScalar mass, btMotionState* motionState, btCollisionShape* shape)
	    : btRigidBody(mass, motionState, shape, inertiaOf(mass, shape)) {}
	~CountingBody() override { ++deletions().bodies; }

	static btVector3 inertiaOf(btScalar mass, btCollisionShape* shape) {
		btVector3 inertia(0.f, 0.f, 0.f);
		if (mass != 0.f) {
			shape->calculateLocalInertia(mass, inertia);
		}
		return inertia;
	}
};

// A collision object that is not a rigid body.
struct CountingObject : btCollisionObject {
	~CountingObject() override { ++deletions().objects; }
};

struct CountingConstraint : btPoint2PointConstraint {
	CountingConstraint(btRigidBody& a, btRigidBody& b)
	    : btPoint2PointConstraint(a, b, btVector3(1.f, 0.f, 0.f), btVector3(-1.f, 0.f, 0.f)) {}
	~CountingConstraint() override { ++deletions().constraints; }
};
