/*
 * Checks the geometry MeshFactory builds. The cube's 24 vertices and the plane's 4 are compared
 * field by field against tables, and every quad's winding is checked against its normal.
 * expectVertices also requires identity indices and all-white vertex colour. A last test pins the
 * state a freshly built mesh is in: drawn as quads, auto-released, uncounted, loaded and dirty.
 */
#include "render/MeshFactory.h"
#include "render/QuadMesh.h"
#include "support/GLEnvironment.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One expected vertex. Colour is not listed because expectVertices requires 1 in every channel.
struct Row {
	glm::vec3 position;
	glm::vec3 normal;
	glm::vec2 uv;
};

// Requires one index per vertex, with index i equal to i, so a factory mesh draws in plain vertex
// order. Its ASSERTs return only from this helper, and the test goes on.
void expectVertices(const QuadMesh& mesh, const std::vector<Row>& rows) {
	ASSERT_EQ(mesh.vertices.size(), rows.size());
	ASSERT_EQ(mesh.indices.size(), rows.size());
	for (size_t i = 0; i < rows.size(); ++i) {
		SCOPED_TRACE("vertex " + std::to_string(i));
		const Vertex& v = mesh.vertices[i];
		EXPECT_EQ(mesh.indices[i], i);
		EXPECT_EQ(glm::vec3(v.x, v.y, v.z), rows[i].position);
		EXPECT_EQ(glm::vec3(v.nx, v.ny, v.nz), rows[i].normal);
		EXPECT_EQ(glm::vec2(v.u, v.v), rows[i].uv);
		EXPECT_EQ(glm::vec4(v.red, v.green, v.blue, v.alpha), glm::vec4(1.f));
	}
}

// Seen from the side the normal points to, the quad's corners run clockwise.
void expectClockwiseFromOutside(const QuadMesh& mesh) {
	// Steps four vertices at a time; the q + 3 < size bound stops before a trailing partial quad.
	for (size_t q = 0; q + 3 < mesh.vertices.size(); q += 4) {
		SCOPED_TRACE("quad " + std::to_string(q / 4));
		auto p = [&](size_t i) {
			const Vertex& v = mesh.vertices[q + i];
			return glm::vec3(v.x, v.y, v.z);
		};
		const Vertex& first = mesh.vertices[q];
		// All four corners are taken to share the first vertex's normal, as the tables give them.
		glm::vec3 normal(first.nx, first.ny, first.nz);
		for (size_t i = 0; i < 4; ++i) {
			// Counter-clockwise corners would give a cross product along the normal.
			glm::vec3 turn = glm::cross(p((i + 1) % 4) - p(i), p((i + 2) % 4) - p((i + 1) % 4));
			// For the unit plane, (-0.5,0.5) to (0.5,0.5) to (0.5,-0.5) gives the edges (1,0,0)
			// then (0,-1,0). Their cross product is (0,0,-1), and its dot with normal (0,0,1) is
			// -1 < 0, so the corners run clockwise.
			EXPECT_LT(glm::dot(turn, normal), 0.f) << "corner " << i;
		}
	}
}

TEST(MeshFactoryGLTest, CubeFollowsTheVertexTable) {
	std::unique_ptr<QuadMesh> cube(MeshFactory::getCubeMesh(0.5f));
	const float h = 0.5f;
	// The uv corners, in the order each face's four vertices take them.
	const glm::vec2 a(0, 0), b(0, 1), c(1, 1), d(1, 0);
	// One face per line: top, bottom, front, back, left, right.
	// clang-format off
	expectVertices(*cube, {
	    {{-h, h, h}, {0, 1, 0}, a},    {{-h, h, -h}, {0, 1, 0}, b},   {{h, h, -h}, {0, 1, 0}, c},     {{h, h, h}, {0, 1, 0}, d},
	    {{-h, -h, h}, {0, -1, 0}, a},  {{h, -h, h}, {0, -1, 0}, b},   {{h, -h, -h}, {0, -1, 0}, c},   {{-h, -h, -h}, {0, -1, 0}, d},
	    {{-h, h, h}, {0, 0, 1}, a},    {{h, h, h}, {0, 0, 1}, b},     {{h, -h, h}, {0, 0, 1}, c},     {{-h, -h, h}, {0, 0, 1}, d},
	    {{h, h, -h}, {0, 0, -1}, a},   {{-h, h, -h}, {0, 0, -1}, b},  {{-h, -h, -h}, {0, 0, -1}, c},  {{h, -h, -h}, {0, 0, -1}, d},
	    {{-h, h, -h}, {-1, 0, 0}, a},  {{-h, h, h}, {-1, 0, 0}, b},   {{-h, -h, h}, {-1, 0, 0}, c},   {{-h, -h, -h}, {-1, 0, 0}, d},
	    {{h, h, h}, {1, 0, 0}, a},     {{h, h, -h}, {1, 0, 0}, b},    {{h, -h, -h}, {1, 0, 0}, c},    {{h, -h, h}, {1, 0, 0}, d},
	});
	// clang-format on
	expectClockwiseFromOutside(*cube);
	// Every normal points out of its face: the face's corners all lie on that side.
	for (const Vertex& v : cube->vertices) {
		// Every corner of a cube with half-size h lies h along its face's unit normal, so the dot
		// product is h, here 0.5.
		EXPECT_FLOAT_EQ(glm::dot(glm::vec3(v.x, v.y, v.z), glm::vec3(v.nx, v.ny, v.nz)), h);
	}
}

TEST(MeshFactoryGLTest, PlaneIsARectangleStartingTopLeftWithVDownwards) {
	struct Case {
		float halfWidth, halfHeight;
	} cases[] = {{0.5f, 0.5f}, {2.f, 1.f}};
	for (const Case& k : cases) {
		SCOPED_TRACE(std::to_string(k.halfWidth) + " x " + std::to_string(k.halfHeight));
		std::unique_ptr<QuadMesh> plane(MeshFactory::getPlaneMesh(k.halfWidth, k.halfHeight));
		const float w = k.halfWidth, hh = k.halfHeight;
		// Top-left, top-right, bottom-right, bottom-left. v grows downward, so the top edge has v
		// 0.
		expectVertices(*plane, {
		                           {{-w, hh, 0}, {0, 0, 1}, {0, 0}},
		                           {{w, hh, 0}, {0, 0, 1}, {1, 0}},
		                           {{w, -hh, 0}, {0, 0, 1}, {1, 1}},
		                           {{-w, -hh, 0}, {0, 0, 1}, {0, 1}},
		                       });
		expectClockwiseFromOutside(*plane);
	}
}

TEST(MeshFactoryGLTest, BuiltMeshesAreLoadedUncountedQuadMeshesWaitingForUpload) {
	std::unique_ptr<QuadMesh> cube(MeshFactory::getCubeMesh(1.f));
	// Factory meshes are drawn as quads, four vertices per face.
	EXPECT_EQ(cube->polygonalDrawMode, static_cast<GLenum>(GL_QUADS));
	EXPECT_TRUE(cube->autoRelease);
	EXPECT_EQ(cube->referenceCount, 0);
	EXPECT_TRUE(cube->loaded);
	EXPECT_TRUE(cube->dirty);
	expectNoGLError("builders");
}

} // namespace
