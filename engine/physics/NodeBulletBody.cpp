/*
 * Ties a scene node to one Bullet rigid body: the node owns its collision shape, creates the body
 * from it in the BulletWorld and registers itself as the body's user pointer. Every update
 * realigns the node's child transform from the body's pose, and manual moves write into the body's
 * world transform, set needsRealign and refresh the body's bounds at once. Forces and impulses
 * wake the body first. Without a body every physical call returns at once.
 */
#include "physics/NodeBulletBody.h"

#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "render/MeshInterface.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace {
btVector3 toBullet(glm::vec3 v) {
	return btVector3(v.x, v.y, v.z);
}
} // namespace

NodeBulletBody::NodeBulletBody(BulletWorld* world) : world(world) {}

// The body is removed and deleted before the shape, because the body refers to the shape.
NodeBulletBody::~NodeBulletBody() {
	deleteBody();
	world = nullptr;
	// No world ever owns a shape.
	delete shape;
	shape = nullptr;
}

void NodeBulletBody::setColliderAsMesh(MeshInterface* mesh) {
	// The hull starts empty and gains one point per vertex, refreshing its bounds with each point;
	// a mesh without vertices gives an empty hull.
	auto* hull = new btConvexHullShape(nullptr, 0, sizeof(btVector3));
	for (const Vertex& vertex : mesh->vertices) {
		hull->addPoint(btVector3(vertex.x, vertex.y, vertex.z), true);
	}
	setCollider(hull);
}

void NodeBulletBody::setCollider(btCollisionShape* newShape) {
	btCollisionShape* previous = shape;
	// Without this check the shape just installed would be deleted at the end.
	if (previous == newShape) {
		return;
	}
	if (body != nullptr && world != nullptr) {
		// The body leaves the world while its shape changes and rejoins with the stored group and
		// mask.
		world->world->removeRigidBody(body);
		body->setCollisionShape(newShape);
		shape = newShape;
		world->world->addRigidBody(body, collisionGroup, collisionMask);
	} else {
		shape = newShape;
	}
	// The old shape is deleted only once no body uses it.
	delete previous;
}

void NodeBulletBody::deleteBody() {
	// Without a world the body went with it: the world deletes what is still registered in it.
	if (world != nullptr && body != nullptr) {
		world->world->removeRigidBody(body);
		delete body->getMotionState();
		delete body;
	}
	body = nullptr;
}

void NodeBulletBody::createRigidBody(float mass, short group, short mask) {
	// A body created before would stay in the world, pointing at this node and its shape after
	// both are gone.
	deleteBody();
	collisionGroup = group;
	collisionMask = mask;
	btTransform start;
	start.setIdentity();
	start.setOrigin(internalPosition);
	auto* motionState = new btDefaultMotionState(start);
	btVector3 inertia(0.f, 0.f, 0.f);
	// Inertia stays zero for mass 0 (a static body) and for concave shapes, whose inertia Bullet
	// cannot compute.
	if (mass != 0.f && shape != nullptr && !shape->isConcave()) {
		shape->calculateLocalInertia(mass, inertia);
	}
	btRigidBody::btRigidBodyConstructionInfo info(mass, motionState, shape, inertia);
	body = new btRigidBody(info);
	world->world->addRigidBody(body, group, mask);
	// The user pointer lets results such as ray tests lead back from the body to this node.
	body->setUserPointer(this);
}

void NodeBulletBody::update(Step*) {
	if (body == nullptr) {
		return;
	}
	const int state = body->getActivationState();
	if (state == ISLAND_SLEEPING || state == DISABLE_SIMULATION) {
		if (needsRealign) {
			realign();
		}
	} else {
		realign();
	}
}

void NodeBulletBody::realign() {
	if (body == nullptr) {
		return;
	}
	const btTransform& pose = body->getWorldTransform();
	const btQuaternion rotation = pose.getRotation();
	// The origin is kept in internalPosition so getPhysicsBodyCenter and a later createRigidBody
	// use the last realigned place.
	internalPosition = pose.getOrigin();
	childTransform->translate(internalPosition.x(), internalPosition.y(), internalPosition.z(), false);

	btVector3 velocity = body->getLinearVelocity();
	for (int axis = 0; axis < 3; ++axis) {
		const btScalar limit = maxVelocity[axis];
		// Each axis keeps its sign and is cut to its limit: with limit 5, a velocity of -8 becomes
		// -5; -1 leaves the axis alone.
		if (limit != -1.f && std::fabs(velocity[axis]) > limit) {
			velocity[axis] = velocity[axis] >= 0.f ? limit : -limit;
		}
	}
	body->setLinearVelocity(velocity);

	// glm::quat takes w first, Bullet's rotation gives w separately, so the components are
	// reordered here.
	childTransform->setOrientation(glm::quat(rotation.w(), rotation.x(), rotation.y(), rotation.z()));
	needsRealign = false;
}

void NodeBulletBody::translatePhysical(glm::vec3 v, bool relative) {
	if (body == nullptr) {
		return;
	}
	btTransform& pose = body->getWorldTransform();
	// The new origin is written straight into the body's world transform.
	pose.setOrigin(relative ? pose.getOrigin() + toBullet(v) : toBullet(v));
	needsRealign = true;
	refreshBounds();
}

void NodeBulletBody::rotatePhysical(glm::quat q, bool relative) {
	if (body == nullptr) {
		return;
	}
	btTransform& pose = body->getWorldTransform();
	// Bullet's quaternion takes x, y, z, w, glm keeps w apart.
	const btQuaternion turn(q.x, q.y, q.z, q.w);
	// When relative, turn is applied after the current rotation.
	pose.setRotation(relative ? turn * pose.getRotation() : turn);
	needsRealign = true;
	refreshBounds();
}

void NodeBulletBody::rotatePhysical(float angleDegrees, glm::vec3 axis, bool relative) {
	// The angle is turned into radians and halved for the quaternion: 90 degrees about (0,1,0)
	// gives half 0.785, s 0.707 and the quaternion (w 0.707, 0, 0.707, 0).
	const float half = angleDegrees * 0.017453292f * 0.5f;
	const float s = std::sin(half);
	rotatePhysical(glm::quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s), relative);
}

void NodeBulletBody::applyForce(glm::vec3 force, glm::vec3 point) {
	if (body == nullptr) {
		return;
	}
	// Waking the body first makes a force on a sleeping body take effect.
	body->activate(false);
	// Bullet takes the point relative to the centre of mass, so the world-space point is shifted
	// by it.
	body->applyForce(toBullet(force), toBullet(point) - body->getCenterOfMassPosition());
}

void NodeBulletBody::applyForceToCenter(glm::vec3 force) {
	if (body == nullptr) {
		return;
	}
	body->activate(false);
	body->applyCentralForce(toBullet(force));
}

void NodeBulletBody::applyImpulse(glm::vec3 impulse, glm::vec3 point) {
	if (body == nullptr) {
		return;
	}
	body->activate(false);
	body->applyImpulse(toBullet(impulse), toBullet(point) - body->getCenterOfMassPosition());
}

void NodeBulletBody::applyImpulseToCenter(glm::vec3 impulse) {
	if (body == nullptr) {
		return;
	}
	body->activate(false);
	body->applyCentralImpulse(toBullet(impulse));
}

glm::vec3 NodeBulletBody::getPhysicsBodyCenter() {
	const btVector3 centre = body != nullptr ? body->getWorldTransform().getOrigin() : internalPosition;
	return glm::vec3(centre.x(), centre.y(), centre.z());
}

void NodeBulletBody::refreshBounds() {
	// Callers reach this only with a body; a missing broadphase handle means the body is not in a
	// world and has no bounds to update.
	if (world != nullptr && body->getBroadphaseHandle() != nullptr && body->getCollisionShape() != nullptr) {
		world->world->updateSingleAabb(body);
	}
}
