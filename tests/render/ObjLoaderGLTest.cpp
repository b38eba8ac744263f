// The OBJ loader on a real GL context: one triangle mesh per shape in file order, vertices built
// from each corner's position, normal and texture coordinate (with t flipped), white, marked
// for upload; files with and without normals and texture coordinates, polygons, relative
// indices, an empty file and a missing material library. Files that end the program are in
// ObjLoaderTest.

#include "ImageFixtures.h"
#include "render/RenderTestKit.h"
#include "render/MeshFactory.h"
#include "render/TriMesh.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// One corner's attributes as the loader should produce them; glm's == compares floats exactly, so
// the fixtures use values such as 0.25 and 0.75 that survive the t flip without rounding.
struct Expected {
	glm::vec3 position;
	glm::vec3 normal;
	glm::vec2 uv;
};

// Writes the text to obj/<name> before every load, so each test gets exactly the file it
// describes; autoRelease is passed through to every mesh the factory builds.
std::vector<TriMesh*> load(const std::string& name, const std::string& text, bool autoRelease = false) {
	const std::string path = "obj/" + name;
	fixtures::writeBytes(path, text);
	return MeshFactory::loadFromObj(path, autoRelease);
}

// The triangles of a mesh as their corners' vertices, so the test does not depend on how the
// loader numbers them.
std::vector<Expected> corners(const TriMesh& mesh) {
	std::vector<Expected> out;
	// Walks the index list in order, so the result is one entry per triangle corner, three per
	// triangle.
	for (GLuint index : mesh.indices) {
		EXPECT_LT(index, mesh.vertices.size());
		// An out-of-range index is reported by the EXPECT above and then skipped rather than read,
		// so the later size check in expectCorners fails instead of reading past the vertex list.
		if (index >= mesh.vertices.size()) {
			continue;
		}
		const Vertex& v = mesh.vertices[index];
		out.push_back({{v.x, v.y, v.z}, {v.nx, v.ny, v.nz}, {v.u, v.v}});
	}
	return out;
}

void expectCorners(const TriMesh& mesh, const std::vector<Expected>& expected) {
	const std::vector<Expected> actual = corners(mesh);
	// ASSERT stops here on a count mismatch, so the loop below never indexes past either list.
	ASSERT_EQ(actual.size(), expected.size());
	for (size_t i = 0; i < actual.size(); ++i) {
		SCOPED_TRACE("corner " + std::to_string(i));
		EXPECT_EQ(actual[i].position, expected[i].position);
		EXPECT_EQ(actual[i].normal, expected[i].normal);
		EXPECT_EQ(actual[i].uv, expected[i].uv);
	}
}

void expectWhiteAndWaitingForUpload(const TriMesh& mesh) {
	// These are what this test treats as waiting for upload: a triangle mesh whose lists are
	// filled (loaded) but not yet sent to GL (dirty).
	EXPECT_EQ(mesh.polygonalDrawMode, static_cast<GLenum>(GL_TRIANGLES));
	EXPECT_TRUE(mesh.dirty);
	EXPECT_TRUE(mesh.loaded);
	for (const Vertex& v : mesh.vertices) {
		// Every vertex must be opaque white, whatever material the file names.
		EXPECT_EQ(glm::vec4(v.red, v.green, v.blue, v.alpha), glm::vec4(1.f));
	}
}

void deleteAll(std::vector<TriMesh*>& meshes) {
	for (TriMesh* mesh : meshes) {
		delete mesh;
	}
	meshes.clear();
}

} // namespace

TEST(ObjLoaderGL, OneMeshPerShapeInFileOrderWithNormalsAndFlippedTextureCoordinates) {
	LogCapture log;
	// The t flip is 1 - t: vt 0.25 0.75 becomes (0.25, 0.25), vt 1 0 becomes (1, 1) and vt 0 1
	// becomes (0, 0).
	std::vector<TriMesh*> meshes = load("two.obj", R"(# two shapes sharing the file's lists
v 0 0 0
v 1 0 0
v 0 2 0
v 5 5 5
vt 0.25 0.75
vt 1 0
vt 0 1
vn 0 0 1
vn 1 0 0
o first
usemtl red
f 1/1/1 2/2/1 3/3/1
o second
f 4/3/2 1/1/2 2/2/2
f 4/3/2 2/2/2 3/1/1
)");
	// Two meshes, in the order of the o lines; usemtl red without any mtllib must neither fail nor
	// log an error.
	ASSERT_EQ(meshes.size(), 2u);
	expectCorners(*meshes[0], {
	                              {{0, 0, 0}, {0, 0, 1}, {0.25f, 0.25f}},
	                              {{1, 0, 0}, {0, 0, 1}, {1, 1}},
	                              {{0, 2, 0}, {0, 0, 1}, {0, 0}},
	                          });
	// The six corners use only four distinct position/uv/normal triples (4/3/2, 1/1/2, 2/2/2,
	// 3/1/1), which is why the vertex count checked below is 4 and not 6.
	expectCorners(*meshes[1], {
	                              {{5, 5, 5}, {1, 0, 0}, {0, 0}},
	                              {{0, 0, 0}, {1, 0, 0}, {0.25f, 0.25f}},
	                              {{1, 0, 0}, {1, 0, 0}, {1, 1}},
	                              {{5, 5, 5}, {1, 0, 0}, {0, 0}},
	                              {{1, 0, 0}, {1, 0, 0}, {1, 1}},
	                              {{0, 2, 0}, {0, 0, 1}, {0.25f, 0.25f}},
	                          });
	// A corner that repeats an earlier one is the same vertex.
	EXPECT_EQ(meshes[1]->vertices.size(), 4u);
	// Default autoRelease is false, and nothing has taken a reference yet.
	for (TriMesh* mesh : meshes) {
		expectWhiteAndWaitingForUpload(*mesh);
		EXPECT_FALSE(mesh->autoRelease);
		EXPECT_EQ(mesh->referenceCount, 0);
	}
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	deleteAll(meshes);
}

TEST(ObjLoaderGL, CornersWithoutNormalsOrTextureCoordinatesGetZeros) {
	// The vn and vt lines come after the faces that use them, so the loader has to resolve indices
	// after the whole file is read; vt 0.5 0.25 flips to (0.5, 0.75).
	std::vector<TriMesh*> meshes = load("plain.obj", R"(v 0 0 0
v 1 0 0
v 0 1 0
v 1 1 0
f 1 2 3
f 2//1 4//1 3//1
f 1/1 3/1 4/1
vn 0 1 0
vt 0.5 0.25
)");
	ASSERT_EQ(meshes.size(), 1u);
	// Without an o line, every face lands in a single mesh.
	expectWhiteAndWaitingForUpload(*meshes[0]);
	// Each corner keeps what its own face names: a face with normals after one without does not
	// shift them onto the earlier face's vertices.
	expectCorners(*meshes[0], {
	                              {{0, 0, 0}, {0, 0, 0}, {0, 0}},
	                              {{1, 0, 0}, {0, 0, 0}, {0, 0}},
	                              {{0, 1, 0}, {0, 0, 0}, {0, 0}},
	                              {{1, 0, 0}, {0, 1, 0}, {0, 0}},
	                              {{1, 1, 0}, {0, 1, 0}, {0, 0}},
	                              {{0, 1, 0}, {0, 1, 0}, {0, 0}},
	                              {{0, 0, 0}, {0, 0, 0}, {0.5f, 0.75f}},
	                              {{0, 1, 0}, {0, 0, 0}, {0.5f, 0.75f}},
	                              {{1, 1, 0}, {0, 0, 0}, {0.5f, 0.75f}},
	                          });
	deleteAll(meshes);
}

TEST(ObjLoaderGL, PolygonsBecomeTrianglesOfTheirCornersAndRelativeIndicesCountBack) {
	// With five positions, -5 is position 1 and -1 is position 5, so the second face names
	// positions 1, 2, 3, 5, 4.
	std::vector<TriMesh*> meshes = load("polygons.obj", R"(v 0 0 0
v 2 0 0
v 2 1 0
v 0 1 0
v 1 3 0
f 1 2 3 4
f -5 -4 -3 -1 -2
)");
	ASSERT_EQ(meshes.size(), 1u);
	// A quad gives 6 indices and a pentagon 9; both faces carry only positions, so corners at the
	// same position share a vertex, leaving 5.
	const TriMesh& mesh = *meshes[0];
	// A quad is two triangles, a pentagon three.
	ASSERT_EQ(mesh.indices.size(), 15u);
	EXPECT_EQ(mesh.vertices.size(), 5u);
	const std::vector<Expected> all = corners(mesh);
	// Compared as sets because the test does not fix which diagonal the triangulation uses; a
	// vector<float> is used as the key because it has the ordering that std::set needs.
	std::set<std::vector<float>> quad;
	for (size_t i = 0; i < 6; ++i) {
		quad.insert({all[i].position.x, all[i].position.y});
	}
	EXPECT_EQ(quad, (std::set<std::vector<float>>{{0, 0}, {2, 0}, {2, 1}, {0, 1}}));
	std::set<std::vector<float>> pentagon;
	for (size_t i = 6; i < 15; ++i) {
		pentagon.insert({all[i].position.x, all[i].position.y});
	}
	EXPECT_EQ(pentagon.size(), 5u) << "the relative indices name all five positions";
	deleteAll(meshes);
}

TEST(ObjLoaderGL, EmptyFilesGiveNoMeshAndAMissingMaterialLibraryOnlyWarns) {
	LogCapture log;
	// A file with positions but no face yields no mesh and logs no warning.
	EXPECT_TRUE(load("empty.obj", "").empty());
	EXPECT_TRUE(load("comments.obj", "# nothing but words\nv 1 2 3\n").empty());
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);

	// The missing library gives exactly one warning, prefixed with the OBJ path; the mesh is still
	// built and no error is logged.
	std::vector<TriMesh*> meshes = load("material.obj", "mtllib obj/missing.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
	                                                    "usemtl gone\nf 1 2 3\n");
	ASSERT_EQ(meshes.size(), 1u);
	EXPECT_EQ(meshes[0]->indices.size(), 3u);
	const std::vector<std::string> warnings = log.texts(Log::Level::Warning);
	ASSERT_EQ(warnings.size(), 1u);
	// rfind(prefix, 0) == 0 is a starts-with test.
	EXPECT_EQ(warnings[0].rfind("OBJ file \"obj/material.obj\": ", 0), 0u) << warnings[0];
	EXPECT_NE(warnings[0].find("obj/missing.mtl"), std::string::npos) << warnings[0];
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	deleteAll(meshes);
}

TEST(ObjLoaderGL, MeshesTakeTheCallersAutoReleaseAndUploadTheirFilledListsAtTheFirstClean) {
	// Two triangles that share two corners: 4 vertices and 6 indices.
	std::vector<TriMesh*> meshes = load("upload.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3\n", true);
	ASSERT_EQ(meshes.size(), 1u);
	TriMesh* mesh = meshes[0];
	EXPECT_TRUE(mesh->autoRelease);
	// The upload happens in clean, which clears dirty.
	mesh->clean();
	EXPECT_FALSE(mesh->dirty);
	// 48 bytes per vertex, the twelve floats that the render surface test reads back per vertex.
	EXPECT_EQ(rendertest::bufferSize(mesh->vboId), 4 * 48);
	EXPECT_EQ(rendertest::bufferSize(mesh->iboId), static_cast<GLint>(6 * sizeof(GLuint)));
	expectNoGLError();
	deleteAll(meshes);
}
