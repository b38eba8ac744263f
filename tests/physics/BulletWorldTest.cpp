/*
 * Checks BulletWorld's fixed stepping and what it deletes when it is destroyed. The first test
 * feeds update chosen frame times and reads the velocity that gravity gave a free box. The others
 * register Counting objects whose destructors add to deletions(), reset at the start of each test,
 * and compare those tallies after the world is deleted.
 */
#include "physics/BulletWorld.h"
#include "core/Step.h"
#include "physics/CountingBullet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BulletWorldTest, EachUpdateRunsAtMostOneFixedStepUnderTheGivenGravity) {
	// Gravity with three different components, so a swapped or dropped one shows.
	const btVector3 gravity(0.5f, -9.8f, 2.f);
	const float step = 1.f / 60.f;
	struct Case {
		const char* name;
		std::vector<double> deltas;
		int stepsExpected;
	} cases[] = {
	    {"one tick of exactly one step", {1.0 / 60.0}, 1},        {"a long tick still runs one step", {0.5}, 1},
	    {"a tick shorter than a step runs none", {0.01}, 0},      {"short ticks add up to one step", {0.01, 0.01}, 1},
	    {"three long ticks run three steps", {0.5, 0.5, 0.5}, 3},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BulletWorld world(glm::vec3(gravity.x(), gravity.y(), gravity.z()));
		EXPECT_EQ(world.maxSubSteps, 1);
		EXPECT_FLOAT_EQ(world.fixedTimeStep, step);
		btBoxShape shape(btVector3(1.f, 1.f, 1.f));
		btDefaultMotionState motionState;
		btVector3 inertia;
		shape.calculateLocalInertia(1.f, inertia);
		btRigidBody body(1.f, &motionState, &shape, inertia);
		world.world->addRigidBody(&body);

		Step tick;
		for (double delta : c.deltas) {
			tick.deltaTime = delta;
			world.update(&tick);
		}
		// After n steps the velocity is gravity x step x n; for three steps y is -9.8 x 0.05 =
		// -0.49.
		const btVector3 expected = gravity * (step * static_cast<float>(c.stepsExpected));
		const btVector3 velocity = body.getLinearVelocity();
		for (int axis = 0; axis < 3; ++axis) {
			EXPECT_NEAR(velocity[axis], expected[axis], 1e-4f) << "axis " << axis;
		}
		// The body lives on the stack, and the world deletes bodies still registered when it goes.
		world.world->removeRigidBody(&body);
	}
}

TEST(BulletWorldTest, DeletingTheWorldDeletesWhatIsRegisteredButNoShape) {
	deletions() = Deletions();
	auto* world = new BulletWorld(glm::vec3(0.f, -9.8f, 0.f));
	auto* shapeA = new CountingShape(1.f);
	auto* shapeB = new CountingShape(2.f);
	auto* moving = new CountingBody(1.f, new CountingMotionState(), shapeA);
	// A body without a motion state: nothing of that kind may be touched for it.
	auto* bare = new CountingBody(1.f, nullptr, shapeB);
	auto* object = new CountingObject();
	object->setCollisionShape(shapeB);
	world->world->addRigidBody(moving);
	world->world->addRigidBody(bare);
	world->world->addCollisionObject(object);
	// The constraint is handed to the world too, and counted among its deletions.
	world->world->addConstraint(new CountingConstraint(*moving, *bare));
	ASSERT_EQ(world->world->getNumCollisionObjects(), 3);

	delete world;

	EXPECT_EQ(deletions().constraints, 1);
	EXPECT_EQ(deletions().bodies, 2);
	EXPECT_EQ(deletions().objects, 1);
	EXPECT_EQ(deletions().motionStates, 1);
	// The shapes stay with the caller, as does the shape shared by the bare body and the object.
	EXPECT_EQ(deletions().shapes, 0);
	delete shapeA;
	delete shapeB;
	EXPECT_EQ(deletions().shapes, 2);
}

TEST(BulletWorldTest, ABodyTakenOutBeforeTheWorldGoesIsLeftToItsOwner) {
	deletions() = Deletions();
	auto* world = new BulletWorld(glm::vec3(0.f, -9.8f, 0.f));
	CountingShape shape(1.f);
	auto* body = new CountingBody(0.f, new CountingMotionState(), &shape);
	world->world->addRigidBody(body);
	// Once removed, the body is no longer the world's, so the caller deletes it and its motion
	// state.
	world->world->removeRigidBody(body);
	delete world;
	EXPECT_EQ(deletions().bodies, 0);
	EXPECT_EQ(deletions().motionStates, 0);
	delete body->getMotionState();
	delete body;
}

} // namespace
