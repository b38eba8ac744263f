/*
 * Tests a scene node that owns a Bullet rigid body. It covers how createRigidBody registers the
 * body, how update and realign copy the body's transform into the child transform and clamp its
 * velocity, how physical moves, forces and impulses act, and which of body, motion state and shape
 * the node deletes. The fixture puts a box straight into the node's shape field, and rays along z
 * find a node through the body's user pointer. Counting Bullet objects are swapped in where a test
 * must see deletions.
 */
#include "physics/NodeBulletBody.h"
#include "core/Step.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "physics/CountingBullet.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

const float pi = 3.14159265f;

// Counts the updates that reach it below a body node.
struct UpdateProbe : public virtual NodeChild, public virtual NodeUpdatable {
	int updates = 0;
	void update(Step*) override { ++updates; }
};

// Compares axis by axis so that a failure names the axis; a tolerance of 0 asks for exact
// equality.
void expectNear(const btVector3& actual, const btVector3& expected, float tolerance = 1e-5f) {
	for (int axis = 0; axis < 3; ++axis) {
		EXPECT_NEAR(actual[axis], expected[axis], tolerance)
		    << "axis " << axis << " of (" << actual.x() << ", " << actual.y() << ", " << actual.z() << ")";
	}
}

void expectNear(glm::vec3 actual, glm::vec3 expected) {
	expectNear(btVector3(actual.x, actual.y, actual.z), btVector3(expected.x, expected.y, expected.z));
}

// The same rotation, whichever sign the quaternion has.
void expectSameRotation(glm::quat actual, glm::quat expected) {
	// q and -q give the same rotation, so for unit quaternions the absolute dot product is 1
	// exactly when the rotations match.
	EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.f, 1e-5f)
	    << "(" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.w << ", "
	    << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Bullet indexes its matrix by row and then column, glm by column and then row, so entry (row,
// column) of the basis is compared with expected[column][row].
void expectBasis(const btMatrix3x3& basis, const glm::mat3& expected) {
	for (int row = 0; row < 3; ++row) {
		for (int column = 0; column < 3; ++column) {
			EXPECT_NEAR(basis[row][column], expected[column][row], 1e-5f) << "row " << row << " column " << column;
		}
	}
}

class NodeBulletBodyTest : public testing::Test {
protected:
	BulletWorld world{glm::vec3(0.f, -9.8f, 0.f)};
	Step tick;

	// A node with a box collider of half extents (2, 1, 0.5), not yet with a body.
	NodeBulletBody* makeNode() {
		auto* node = new NodeBulletBody(&world);
		node->shape = new btBoxShape(btVector3(2.f, 1.f, 0.5f));
		return node;
	}

	// The node of the first collision object hit by a ray along z through (x, y).
	NodeBulletBody* hitAt(float x, float y) {
		// The box reaches only 0.5 along z, so a ray from -100 to 100 crosses any box centred near
		// z = 0; the node is read back from the user pointer that createRigidBody sets on the
		// body.
		const btVector3 from(x, y, -100.f), to(x, y, 100.f);
		btCollisionWorld::ClosestRayResultCallback result(from, to);
		world.world->rayTest(from, to, result);
		return result.hasHit() ? static_cast<NodeBulletBody*>(result.m_collisionObject->getUserPointer()) : nullptr;
	}
};

TEST_F(NodeBulletBodyTest, WithoutABodyEveryPhysicalOperationDoesNothing) {
	NodeBulletBody* node = makeNode();
	node->internalPosition = btVector3(1.f, 2.f, 3.f);
	auto* probe = new UpdateProbe();
	node->childTransform->addChild(probe, false);
	EXPECT_EQ(node->collisionGroup, 0);
	EXPECT_EQ(node->collisionMask, 0);

	const std::vector<std::function<void()>> operations = {
	    [&] { node->update(&tick); },
	    [&] { node->realign(); },
	    [&] { node->translatePhysical(glm::vec3(4.f, 5.f, 6.f), false); },
	    [&] { node->translatePhysical(glm::vec3(4.f, 5.f, 6.f), true); },
	    [&] { node->rotatePhysical(glm::quat(0.f, 0.f, 0.f, 1.f), false); },
	    [&] { node->rotatePhysical(90.f, glm::vec3(0.f, 0.f, 1.f), true); },
	    [&] { node->applyForce(glm::vec3(1.f), glm::vec3(2.f)); },
	    [&] { node->applyForceToCenter(glm::vec3(1.f)); },
	    [&] { node->applyImpulse(glm::vec3(1.f), glm::vec3(2.f)); },
	    [&] { node->applyImpulseToCenter(glm::vec3(1.f)); },
	};
	for (const auto& operation : operations) {
		operation();
	}
	// No call reached the probe, cleared needsRealign or moved the child transform, and
	// getPhysicsBodyCenter still returns the unchanged internalPosition.
	EXPECT_EQ(probe->updates, 0);
	EXPECT_TRUE(node->needsRealign);
	expectNear(node->childTransform->translationVector, glm::vec3(0.f));
	expectNear(node->getPhysicsBodyCenter(), glm::vec3(1.f, 2.f, 3.f));
	EXPECT_EQ(world.world->getNumCollisionObjects(), 0);
	delete node;
}

TEST_F(NodeBulletBodyTest, CreatingABodyRegistersItWhereTheNodeStands) {
	struct Case {
		float mass;
		bool isStatic;
		int activationState;
	} cases[] = {{0.f, true, ISLAND_SLEEPING}, {2.f, false, ACTIVE_TAG}};
	// A mass of 0 makes a static body that is expected asleep; a mass of 2 makes a moving one that
	// starts active.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.mass);
		NodeBulletBody* node = makeNode();
		// The body starts at internalPosition, so its world origin must come out as (3, -2, 5).
		node->internalPosition = btVector3(3.f, -2.f, 5.f);
		node->createRigidBody(c.mass, 4, 5);
		ASSERT_NE(node->body, nullptr);
		EXPECT_EQ(node->body->getUserPointer(), node);
		EXPECT_EQ(node->body->getCollisionShape(), node->shape);
		EXPECT_EQ(node->collisionGroup, 4);
		EXPECT_EQ(node->collisionMask, 5);
		EXPECT_EQ(node->body->getBroadphaseHandle()->m_collisionFilterGroup, 4);
		EXPECT_EQ(node->body->getBroadphaseHandle()->m_collisionFilterMask, 5);
		EXPECT_EQ(node->body->isStaticObject(), c.isStatic);
		EXPECT_EQ(node->body->getActivationState(), c.activationState);
		expectNear(node->body->getWorldTransform().getOrigin(), btVector3(3.f, -2.f, 5.f));
		// A moving body gets the box's inertia: Bullet keeps its inverse.
		if (!c.isStatic) {
			btVector3 inertia;
			// Recomputing the box's inertia gives the expected inverse; with half extents (2, 1,
			// 0.5) and mass 2, no component is zero.
			node->shape->calculateLocalInertia(c.mass, inertia);
			expectNear(node->body->getInvInertiaDiagLocal(),
			           btVector3(1.f / inertia.x(), 1.f / inertia.y(), 1.f / inertia.z()));
		}
		// The mask takes in the ray's default group (1).
		EXPECT_EQ(hitAt(3.f, -2.f), node);
		delete node;
	}
}

TEST_F(NodeBulletBodyTest, ASleepingBodyRealignsOnlyAfterAPhysicalMove) {
	NodeBulletBody* node = makeNode();
	auto* probe = new UpdateProbe();
	node->childTransform->addChild(probe, false);
	node->internalPosition = btVector3(1.f, 2.f, 3.f);
	node->createRigidBody(0.f, 1, -1);
	Transform* t = node->childTransform;

	// The first update after createRigidBody copies the body's position into the child transform
	// and clears needsRealign.
	node->update(&tick);
	expectNear(t->translationVector, glm::vec3(1.f, 2.f, 3.f));
	EXPECT_FALSE(node->needsRealign);

	// Moved behind the node's back: a sleeping body is not read again.
	node->body->getWorldTransform().setOrigin(btVector3(7.f, 7.f, 7.f));
	node->update(&tick);
	expectNear(t->translationVector, glm::vec3(1.f, 2.f, 3.f));

	// An absolute move sets needsRealign without waking the body, so the next update still
	// realigns.
	node->translatePhysical(glm::vec3(-1.f, 0.5f, 4.f), false);
	EXPECT_TRUE(node->needsRealign);
	EXPECT_EQ(node->body->getActivationState(), ISLAND_SLEEPING);
	node->update(&tick);
	expectNear(t->translationVector, glm::vec3(-1.f, 0.5f, 4.f));
	expectNear(node->internalPosition, btVector3(-1.f, 0.5f, 4.f));

	// A relative move adds (2, 0, -1) to (-1, 0.5, 4), giving (1, 0.5, 3).
	node->translatePhysical(glm::vec3(2.f, 0.f, -1.f), true);
	node->update(&tick);
	expectNear(t->translationVector, glm::vec3(1.f, 0.5f, 3.f));
	expectNear(node->getPhysicsBodyCenter(), glm::vec3(1.f, 0.5f, 3.f));

	node->rotatePhysical(90.f, glm::vec3(0.f, 1.f, 0.f), false);
	EXPECT_EQ(node->body->getActivationState(), ISLAND_SLEEPING);
	node->update(&tick);
	expectSameRotation(t->orientation, glm::angleAxis(pi / 2.f, glm::vec3(0.f, 1.f, 0.f)));
	EXPECT_EQ(probe->updates, 0);
	delete node;
}

TEST_F(NodeBulletBodyTest, AnAwakeBodyRealignsOnEveryUpdate) {
	NodeBulletBody* node = makeNode();
	node->createRigidBody(1.f, 1, -1);
	// This body of mass 1 is awake, so each update reads the origin set straight on the body, even
	// with no physical move.
	for (float x : {2.f, -3.f}) {
		node->body->getWorldTransform().setOrigin(btVector3(x, 0.f, 0.f));
		node->update(&tick);
		expectNear(node->childTransform->translationVector, glm::vec3(x, 0.f, 0.f));
	}
	delete node;
}

TEST_F(NodeBulletBodyTest, RealignHoldsTheVelocityWithinItsLimits) {
	struct Case {
		btVector3 limit;
		btVector3 velocity;
		btVector3 expected;
	} cases[] = {
	    {{2.f, -1.f, 3.f}, {-5.f, 7.f, 1.f}, {-2.f, 7.f, 1.f}},
	    // A magnitude equal to its limit stays; so does an exact 0, even under a limit of 0.
	    {{3.f, 3.f, 0.f}, {3.f, -3.f, 0.f}, {3.f, -3.f, 0.f}},
	    {{0.f, 1.5f, 0.25f}, {-0.5f, 1.75f, -4.f}, {0.f, 1.5f, -0.25f}},
	    {{-1.f, -1.f, -1.f}, {100.f, -100.f, 0.f}, {100.f, -100.f, 0.f}},
	};
	NodeBulletBody* node = makeNode();
	node->createRigidBody(1.f, 1, -1);
	// Each axis is clamped to its limit while keeping its sign, and a negative limit leaves the
	// axis free. In the first case x goes from -5 to -2 under limit 2, y stays 7 under limit -1
	// and z stays 1 under limit 3; in the third case z goes from -4 to -0.25.
	for (const Case& c : cases) {
		node->maxVelocity = c.limit;
		node->body->setLinearVelocity(c.velocity);
		node->realign();
		expectNear(node->body->getLinearVelocity(), c.expected, 0.f);
	}
	delete node;
}

TEST_F(NodeBulletBodyTest, AnUnnormalisedAxisTurnsByTheNormalisedQuaternion) {
	NodeBulletBody* node = makeNode();
	node->createRigidBody(0.f, 1, -1);
	node->rotatePhysical(90.f, glm::vec3(0.f, 0.f, 2.f), false);
	// (0, 0, 2 sin 45°, cos 45°) normalised turns by 2 acos(1 / √5) = 126.87° about z.
	expectNear(node->body->getWorldTransform().getBasis() * btVector3(1.f, 0.f, 0.f), btVector3(-0.6f, 0.8f, 0.f));
	node->realign();
	// glm::quat takes w first: (1/√5, 0, 0, 2/√5), about (0.447, 0, 0, 0.894), is the normalised
	// quaternion that realign carries into the child transform.
	expectSameRotation(node->childTransform->orientation,
	                   glm::quat(1.f / std::sqrt(5.f), 0.f, 0.f, 2.f / std::sqrt(5.f)));
	delete node;
}

TEST_F(NodeBulletBodyTest, ARelativeRotationGoesOnTheLeftOfTheCurrentOne) {
	NodeBulletBody* node = makeNode();
	node->createRigidBody(0.f, 1, -1);
	node->translatePhysical(glm::vec3(4.f, -1.f, 2.f), false);
	const glm::quat r = glm::angleAxis(pi / 2.f, glm::vec3(1.f, 0.f, 0.f));
	const glm::quat q = glm::angleAxis(pi / 3.f, glm::vec3(0.f, 0.f, 1.f));
	node->rotatePhysical(r, false);
	node->rotatePhysical(q, true);
	node->rotatePhysical(q, true);

	const glm::quat expected = q * q * r;
	// A quarter turn about x and a 120° turn about z do not commute, so the absolute dot product
	// of the two orders falls well below 1.
	ASSERT_LT(std::fabs(glm::dot(expected, r * q * q)), 0.99f) << "the fixture must tell the two orders apart";
	expectBasis(node->body->getWorldTransform().getBasis(), glm::mat3_cast(expected));
	expectNear(node->body->getWorldTransform().getOrigin(), btVector3(4.f, -1.f, 2.f));
	node->realign();
	expectSameRotation(node->childTransform->orientation, expected);
	expectNear(node->childTransform->translationVector, glm::vec3(4.f, -1.f, 2.f));
	delete node;
}

TEST_F(NodeBulletBodyTest, ForcesAndImpulsesWakeTheBodyAndActAboutItsCentre) {
	NodeBulletBody* node = makeNode();
	node->internalPosition = btVector3(5.f, 0.f, 0.f);
	node->createRigidBody(2.f, 1, -1);
	btRigidBody* body = node->body;

	// Putting the body to sleep first shows that the impulse itself wakes it.
	body->setActivationState(ISLAND_SLEEPING);
	node->applyImpulseToCenter(glm::vec3(4.f, 0.f, 0.f));
	EXPECT_EQ(body->getActivationState(), ACTIVE_TAG);
	// With mass 2, an impulse of 4 along x gives a velocity of 2 along x.
	expectNear(body->getLinearVelocity(), btVector3(2.f, 0.f, 0.f));
	expectNear(body->getAngularVelocity(), btVector3(0.f, 0.f, 0.f));

	// At the centre, given in world coordinates: no turn.
	node->applyImpulse(glm::vec3(0.f, 2.f, 0.f), glm::vec3(5.f, 0.f, 0.f));
	// The impulse (0, 2, 0) on mass 2 adds 1 along y.
	expectNear(body->getLinearVelocity(), btVector3(2.f, 1.f, 0.f));
	expectNear(body->getAngularVelocity(), btVector3(0.f, 0.f, 0.f));
	// One unit to the right of the centre: a turn about +z.
	node->applyImpulse(glm::vec3(0.f, 2.f, 0.f), glm::vec3(6.f, 0.f, 0.f));
	// The offset (1, 0, 0) from the centre crossed with (0, 2, 0) is (0, 0, 2), a torque about +z.
	EXPECT_GT(body->getAngularVelocity().z(), 0.f);

	body->setActivationState(ISLAND_SLEEPING);
	node->applyForceToCenter(glm::vec3(0.f, 0.f, 3.f));
	EXPECT_EQ(body->getActivationState(), ACTIVE_TAG);
	node->applyForce(glm::vec3(0.f, 1.f, 0.f), glm::vec3(5.f, 0.f, 0.f));
	// Forces add up until a step, so (0, 0, 3) at the centre and (0, 1, 0) at the centre sum to
	// (0, 1, 3) with no torque.
	expectNear(body->getTotalForce(), btVector3(0.f, 1.f, 3.f));
	expectNear(body->getTotalTorque(), btVector3(0.f, 0.f, 0.f));
	node->applyForce(glm::vec3(0.f, 1.f, 0.f), glm::vec3(3.f, 0.f, 0.f));
	// At (3, 0, 0) the force acts 2 units left of the centre at (5, 0, 0): (-2, 0, 0) × (0, 1, 0)
	// = (0, 0, -2).
	expectNear(body->getTotalTorque(), btVector3(0.f, 0.f, -2.f));
	expectNear(node->getPhysicsBodyCenter(), glm::vec3(5.f, 0.f, 0.f));
	delete node;
}

TEST_F(NodeBulletBodyTest, TheWorldsRayTestsFindABodyAtOnceWhereItWasMoved) {
	// Static bodies in a world that never steps, as the UI's picking world.
	NodeBulletBody* node = makeNode();
	node->createRigidBody(0.f, 1, -1);
	ASSERT_EQ(hitAt(0.f, 0.f), node);

	// The box reaches 2 along x, so after the move it covers x 8 to 12, and the origin lies
	// outside it.
	node->translatePhysical(glm::vec3(10.f, 0.f, 0.f), false);
	EXPECT_EQ(hitAt(10.f, 0.f), node);
	EXPECT_EQ(hitAt(0.f, 0.f), nullptr);

	// The box reaches 2 along its x and 1 along its y: turned a quarter about z, it stands up.
	node->rotatePhysical(90.f, glm::vec3(0.f, 0.f, 1.f), false);
	// After the turn the box covers x 9 to 11 and y -2 to 2, so (10, 1.8) is inside and (11.8, 0)
	// is outside.
	EXPECT_EQ(hitAt(10.f, 1.8f), node);
	EXPECT_EQ(hitAt(11.8f, 0.f), nullptr);
	delete node;
}

TEST_F(NodeBulletBodyTest, ReplacingTheColliderDeletesTheOldShapeOnlyOnceTheBodyLetsGoOfIt) {
	deletions() = Deletions();
	auto* node = new NodeBulletBody(&world);
	auto* first = new CountingShape(1.f);
	node->setCollider(first);
	EXPECT_EQ(node->shape, first);
	EXPECT_EQ(node->body, nullptr);
	node->createRigidBody(0.f, 1, -1);
	// A sphere of radius 1 at the origin does not reach y = 2.5; the later one of radius 3 does.
	ASSERT_EQ(hitAt(0.f, 2.5f), nullptr);

	auto* second = new CountingShape(3.f);
	node->setCollider(second);
	// Only the first sphere is deleted; the world's single object now holds the second, and group
	// 1 and mask -1 are kept.
	EXPECT_EQ(deletions().shapes, 1);
	EXPECT_EQ(node->shape, second);
	EXPECT_EQ(node->body->getCollisionShape(), second);
	EXPECT_EQ(world.world->getNumCollisionObjects(), 1);
	EXPECT_EQ(node->body->getBroadphaseHandle()->m_collisionFilterGroup, 1);
	EXPECT_EQ(node->body->getBroadphaseHandle()->m_collisionFilterMask, -1);
	EXPECT_EQ(hitAt(0.f, 2.5f), node);

	// Setting the collider it already has keeps it.
	node->setCollider(second);
	EXPECT_EQ(deletions().shapes, 1);
	delete node;
	EXPECT_EQ(deletions().shapes, 2);
}

// Swaps the node's body for one whose deletion, and its motion state's, is counted.
void giveCountingBody(NodeBulletBody* node, BulletWorld* world) {
	// The body leaves the world before it is deleted, and its motion state is deleted separately
	// because Bullet's rigid body does not delete it; the shape stays with the node.
	world->world->removeRigidBody(node->body);
	delete node->body->getMotionState();
	delete node->body;
	node->body = new CountingBody(0.f, new CountingMotionState(), node->shape);
	// The replacement rejoins the world with the group and mask that the node stored.
	world->world->addRigidBody(node->body, node->collisionGroup, node->collisionMask);
}

TEST_F(NodeBulletBodyTest, DeletingTheNodeDeletesItsBodyMotionStateAndShape) {
	deletions() = Deletions();
	auto* node = new NodeBulletBody(&world);
	node->setCollider(new CountingShape(1.f));
	node->createRigidBody(0.f, 1, -1);
	giveCountingBody(node, &world);
	delete node;
	EXPECT_EQ(deletions().bodies, 1);
	EXPECT_EQ(deletions().motionStates, 1);
	EXPECT_EQ(deletions().shapes, 1);
	EXPECT_EQ(world.world->getNumCollisionObjects(), 0);

	// Never given a body: only the shape goes.
	auto* bodiless = new NodeBulletBody(&world);
	bodiless->setCollider(new CountingShape(1.f));
	delete bodiless;
	EXPECT_EQ(deletions().shapes, 2);
	EXPECT_EQ(deletions().bodies, 1);
}

TEST_F(NodeBulletBodyTest, ASecondBodyReplacesTheFirstInTheWorld) {
	deletions() = Deletions();
	auto* node = new NodeBulletBody(&world);
	auto* shape = new CountingShape(1.f);
	node->setCollider(shape);
	node->createRigidBody(0.f, 1, -1);
	giveCountingBody(node, &world);
	const btRigidBody* first = node->body;

	// The second body starts where the node was moved to, in its own group.
	node->internalPosition = btVector3(10.f, 0.f, 0.f);
	node->createRigidBody(0.f, 2, 3);
	EXPECT_NE(node->body, first);
	// The first body and its motion state are deleted, but the shape is kept for the new body.
	EXPECT_EQ(deletions().bodies, 1);
	EXPECT_EQ(deletions().motionStates, 1);
	EXPECT_EQ(deletions().shapes, 0);
	EXPECT_EQ(node->body->getCollisionShape(), shape);
	ASSERT_EQ(world.world->getNumCollisionObjects(), 1);
	// The world's one object is the new body, so the old one was removed rather than left beside
	// it.
	EXPECT_EQ(world.world->getCollisionObjectArray()[0], node->body);
	EXPECT_EQ(node->body->getBroadphaseHandle()->m_collisionFilterGroup, 2);
	EXPECT_EQ(hitAt(0.f, 0.f), nullptr);
	EXPECT_EQ(hitAt(10.f, 0.f), node);

	// Nothing of the node stays behind for a later ray test or step to read.
	delete node;
	EXPECT_EQ(world.world->getNumCollisionObjects(), 0);
	EXPECT_EQ(deletions().shapes, 1);
	EXPECT_EQ(hitAt(0.f, 0.f), nullptr);
	EXPECT_EQ(hitAt(10.f, 0.f), nullptr);
	world.world->stepSimulation(1.f / 60.f);
}

TEST_F(NodeBulletBodyTest, ABodyDeletedWithItsWorldIsNotDeletedAgainByTheNode) {
	// The UI layer's order: its world goes first, then its own body part, with `world` cleared.
	deletions() = Deletions();
	auto* ownWorld = new BulletWorld(glm::vec3(0.f, -9.8f, 0.f));
	auto* node = new NodeBulletBody(ownWorld);
	node->setCollider(new CountingShape(1.f));
	node->createRigidBody(0.f, 1, -1);
	giveCountingBody(node, ownWorld);
	// The counts right after the world's deletion show that it deleted the body and its motion
	// state but not the shape.
	delete ownWorld;
	// With world cleared, deleting the node leaves the body alone and deletes only the shape, as
	// the unchanged body and motion-state counts show.
	node->world = nullptr;
	EXPECT_EQ(deletions().bodies, 1);
	EXPECT_EQ(deletions().motionStates, 1);
	EXPECT_EQ(deletions().shapes, 0);
	delete node;
	EXPECT_EQ(deletions().bodies, 1);
	EXPECT_EQ(deletions().motionStates, 1);
	EXPECT_EQ(deletions().shapes, 1);
}

} // namespace
