// Mesh assets on a real GL context: one triangle mesh per shape of an OBJ file in file order, the
// cube that stands in for an entry without "src", and loading that reaches every mesh.

#include "content/AssetMesh.h"
#include "content/ContentFixtures.h"
#include "render/TriMesh.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// 36 vertices and 36 indices are 12 triangles of 3 corners each. Vertices are not shared between
// faces, and every coordinate is ±0.5, so each vertex is a corner of a unit cube centred on the
// origin.
TEST(AssetMeshGL, WithoutASrcItHoldsOneCubeOfTwelveTrianglesSpanningHalfAUnit) {
	for (const char* entry : {R"({"id": "m"})", R"({"id": "m", "src": "NO_MESH"})"}) {
		SCOPED_TRACE(entry);
		LogCapture log;
		std::unique_ptr<AssetMesh> asset(AssetMesh::create(fixtures::json(entry), nullptr));
		EXPECT_EQ(log.texts(Log::Level::Warning),
		          std::vector<std::string>{"Loaded mesh without a src: Cube substitution in effect."});
		ASSERT_EQ(asset->meshes.size(), 1u);
		TriMesh* cube = asset->meshes[0];
		EXPECT_EQ(cube->vertices.size(), 36u);
		EXPECT_EQ(cube->indices.size(), 36u);
		EXPECT_EQ(cube->polygonalDrawMode, static_cast<GLenum>(GL_TRIANGLES));
		EXPECT_FALSE(cube->autoRelease);
		// The starting extremes lie outside ±0.5, so the first vertex replaces both.
		float lowest = 1.f, highest = -1.f;
		for (const Vertex& v : cube->vertices) {
			lowest = std::min({lowest, v.x, v.y, v.z});
			highest = std::max({highest, v.x, v.y, v.z});
			EXPECT_EQ(std::abs(v.x), 0.5f);
			EXPECT_EQ(std::abs(v.y), 0.5f);
			EXPECT_EQ(std::abs(v.z), 0.5f);
		}
		EXPECT_EQ(lowest, -0.5f);
		EXPECT_EQ(highest, 0.5f);
		// The cube is built on the GPU at construction, before any load() call.
		EXPECT_TRUE(cube->loaded) << "meshes exist on the GPU from their construction";
	}
	expectNoGLError();
}

// The second shape is a quad with four corners, which is split into two triangles and so gives 6
// indices. The triangles give 3 each.
TEST(AssetMeshGL, HoldsEveryShapeOfItsFileInFileOrderAndLoadsThemAll) {
	// Three shapes, told apart by their first corner.
	fixtures::writeBytes("assets/meshes/three/shapes.obj", "o first\nv 1 0 0\nv 1 1 0\nv 1 0 1\nf 1 2 3\n"
	                                                      "o second\nv 2 0 0\nv 2 1 0\nv 2 1 1\nv 2 0 1\nf 4 5 6 7\n"
	                                                      "o third\nv 3 0 0\nv 3 1 0\nv 3 0 1\nf 8 9 10\n");
	LogCapture log;
	std::unique_ptr<AssetMesh> asset(
	    AssetMesh::create(fixtures::json(R"({"id": "m", "src": "three\\shapes.obj"})"), nullptr));
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);
	ASSERT_EQ(asset->meshes.size(), 3u);
	const float firstX[] = {1, 2, 3};
	const size_t corners[] = {3, 6, 3};
	for (size_t i = 0; i < 3; i++) {
		SCOPED_TRACE(i);
		ASSERT_FALSE(asset->meshes[i]->vertices.empty());
		EXPECT_EQ(asset->meshes[i]->vertices[0].x, firstX[i]);
		EXPECT_EQ(asset->meshes[i]->indices.size(), corners[i]);
		EXPECT_FALSE(asset->meshes[i]->autoRelease);
	}

	// The asset was never loaded, so unload() changes nothing and the meshes stay on the GPU from
	// construction.
	asset->unload();
	EXPECT_TRUE(asset->meshes[0]->loaded) << "unloading an asset that is not loaded does nothing";
	asset->load();
	EXPECT_TRUE(asset->loaded);
	asset->unload();
	// Unloading the asset unloads every mesh and frees its vertex array, setting vaoId to 0.
	EXPECT_FALSE(asset->loaded);
	for (TriMesh* mesh : asset->meshes) {
		EXPECT_FALSE(mesh->loaded);
		EXPECT_EQ(mesh->vaoId, 0u);
	}
	// Loading again creates a fresh vertex array for every mesh, which glIsVertexArray confirms.
	asset->load();
	for (TriMesh* mesh : asset->meshes) {
		EXPECT_TRUE(mesh->loaded);
		EXPECT_TRUE(glIsVertexArray(mesh->vaoId));
	}
	expectNoGLError();
}
