/*
 * Checks that a body node turns a triangle mesh into a convex hull collider whose points are the
 * mesh's vertices in their order. It also checks that calling setColliderAsMesh again after the
 * vertices change swaps the hull under the same body. The mesh holds a rectangle in the z = 0
 * plane, and a ray along z through a point tells whether the world holds a collider there.
 */
#include "physics/BulletWorld.h"
#include "physics/NodeBulletBody.h"
#include "render/TriMesh.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

namespace {

// Six corners of a rectangle, as a UI box's collider mesh holds them.
void setRectangle(TriMesh* mesh, float left, float bottom, float right, float top) {
	const float corners[6][2] = {{left, top},     {right, top},   {right, bottom},
	                             {right, bottom}, {left, bottom}, {left, bottom}};
	// Both arrays are emptied so that a second call replaces the rectangle rather than adding six
	// more points; no indices are pushed back.
	mesh->vertices.clear();
	mesh->indices.clear();
	for (const auto& corner : corners) {
		mesh->pushVertex(Vertex(corner[0], corner[1], 0.f));
	}
}

bool hits(BulletWorld& world, float x, float y) {
	const btVector3 from(x, y, -1000.f), to(x, y, 1000.f);
	btCollisionWorld::AllHitsRayResultCallback result(from, to);
	world.world->rayTest(from, to, result);
	return result.hasHit();
}

TEST(NodeBulletBodyGLTest, AMeshColliderIsTheHullOfItsVerticesAndFollowsThemWhenRebuilt) {
	BulletWorld world(glm::vec3(0.f, -9.8f, 0.f));
	auto* mesh = new TriMesh(true);
	mesh->incrementReferenceCount();
	setRectangle(mesh, 10.f, 20.f, 50.f, 40.f);

	auto* node = new NodeBulletBody(&world);
	node->setColliderAsMesh(mesh);
	auto* hull = dynamic_cast<btConvexHullShape*>(node->shape);
	ASSERT_NE(hull, nullptr);
	ASSERT_EQ(hull->getNumPoints(), 6);
	for (int i = 0; i < 6; ++i) {
		const Vertex& v = mesh->vertices[static_cast<size_t>(i)];
		EXPECT_EQ(hull->getUnscaledPoints()[i], btVector3(v.x, v.y, v.z)) << "point " << i;
	}
	node->createRigidBody(0.f, 1, -1);
	// The rectangle spans x 10 to 50 and y 20 to 40, so (30, 30) lies inside it and (70, 30) lies
	// to its right.
	EXPECT_TRUE(hits(world, 30.f, 30.f));
	EXPECT_FALSE(hits(world, 70.f, 30.f));

	// The box moved: the collider is rebuilt from the same mesh in its place.
	setRectangle(mesh, 100.f, 100.f, 140.f, 120.f);
	node->setColliderAsMesh(mesh);
	EXPECT_NE(node->shape, hull);
	EXPECT_EQ(node->body->getCollisionShape(), node->shape);
	EXPECT_EQ(world.world->getNumCollisionObjects(), 1);
	EXPECT_TRUE(hits(world, 120.f, 110.f));
	EXPECT_FALSE(hits(world, 30.f, 30.f));

	delete node;
	mesh->release();
}

} // namespace
