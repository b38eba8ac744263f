#pragma once
// NodeBulletBody: a node carried by one Bullet rigid body in a BulletWorld. A subclass or owner
// gives it a collision shape (for instance a convex hull of a mesh's vertices), then creates the
// body, which registers itself in the world with the node as its user pointer. Realigning copies
// the body's origin and rotation onto the node's child Transform and holds the linear velocity
// within per-axis limits.
// The node owns its shape, and its body with the body's motion state, until the body's world
// deletes a body still registered in it; an owner that deletes the world first clears `world`,
// and the node then leaves the body alone. Every physical operation of a node without a body
// does nothing.
// Depends on core (Entity, Transform), render/MeshInterface, physics/BulletWorld and Bullet.

#include "physics/NodePhysicsBody.h"

#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>

class BulletWorld;
class MeshInterface;
class btCollisionShape;
class btRigidBody;

class NodeBulletBody : public virtual NodePhysicsBody {
public:
	// The body's origin as last realigned, and the start position of a body created later.
	btVector3 internalPosition{0.f, 0.f, 0.f};
	// Not owned.
	BulletWorld* world;
	btRigidBody* body = nullptr;
	btCollisionShape* shape = nullptr;
	// Per-axis limit of the linear velocity's magnitude; -1 leaves that axis free.
	btVector3 maxVelocity{-1.f, -1.f, -1.f};
	// What the body was created with; 0 while there is no body.
	short collisionGroup = 0;
	short collisionMask = 0;

	explicit NodeBulletBody(BulletWorld* world);
	~NodeBulletBody() override;

	// Replaces the collider by a convex hull of the mesh's vertex positions (see setCollider).
	void setColliderAsMesh(MeshInterface* mesh);
	// Makes newShape the collider and deletes the previous one. A body that exists is taken out
	// of the world while its shape changes and put back with its group and mask, so the old shape
	// is never freed while Bullet still uses it and the world sees the new bounds at once.
	void setCollider(btCollisionShape* newShape);

	// Creates the body from `shape` at internalPosition (a static body when mass is 0) and
	// registers it in the world with the group and mask. A body created before leaves the world
	// and is deleted with its motion state; the shape stays.
	virtual void createRigidBody(float mass, short group, short mask);
	// Sets the body's rotation to q, or to q × the current rotation when relative. The body is
	// not woken.
	virtual void rotatePhysical(glm::quat q, bool relative);
	// The same with a rotation of angleDegrees about axis; the axis is not normalised, and the
	// resulting quaternion's length is divided out when it is applied.
	virtual void rotatePhysical(float angleDegrees, glm::vec3 axis, bool relative);

	// Realigns when needed: on every update, except that a body asleep or disabled realigns only
	// after a physical move. Children are not updated.
	void update(Step* step) override;
	// Moves the body's origin to v, or by v when relative. The body is not woken.
	void translatePhysical(glm::vec3 v, bool relative) override;
	void realign() override;
	void applyForce(glm::vec3 force, glm::vec3 point) override;
	void applyForceToCenter(glm::vec3 force) override;
	void applyImpulse(glm::vec3 impulse, glm::vec3 point) override;
	void applyImpulseToCenter(glm::vec3 impulse) override;
	// The origin of the body; internalPosition while there is no body.
	glm::vec3 getPhysicsBodyCenter() override;

private:
	// Bullet refreshes bounding boxes only when the world steps: a body moved by hand would stay
	// invisible to the world's ray tests at its new place until then.
	void refreshBounds();
	// Takes the body out of its world and deletes it with its motion state (not the shape),
	// unless the world went first and took the body with it.
	void deleteBody();
};
