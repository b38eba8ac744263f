// OBJ files that end the program with status 1 after the reason is written to standard error:
// files the reader refuses, and faces naming positions, normals or texture coordinates that the
// file does not have (which the reader does not check). The program must end before it builds a
// mesh, so these run without a GL context, as does reading a file without building meshes.

#include "render/ImageFixtures.h"
#include "render/MeshFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ObjLoaderDeathTest, FilesThatCannotBeReadEndTheProgramWithStatusOne) {
	const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\n";
	const struct {
		const char* name;
		std::string text; // empty: no file
		const char* stderrPattern;
	} cases[] = {
	    {"missing", "", "Cannot open file \\[obj/missing\\.obj\\]"},
	    {"zero index", triangle + "f 0 1 2\n", "zero value for face index"},
	    {"position past the end", triangle + "f 1 2 4\n", "names positions that the file does not have \\(it has 3\\)"},
	    {"position before the start", triangle + "f 1 2 -4\n", "names positions that the file does not have"},
	    {"normal past the end", triangle + "f 1//1 2//2 3//1\n",
	     "names normals that the file does not have \\(it has 1\\)"},
	    {"texture coordinate past the end", triangle + "f 1/1 2/9 3/1\n",
	     "names texture coordinates that the file does not have \\(it has 1\\)"},
	    {"texture coordinate before the start", triangle + "f 1/-3 2/1 3/1\n", "names texture coordinates"},
	    // The reader's own triangulation of a polygon reads positions at its indices.
	    {"polygon past the end", triangle + "f 1 2 3 99 1000000\n", "names positions"},
	    {"second shape", triangle + "o good\nf 1 2 3\no bad\nf 1 2 3\nf 3 2 7\n",
	     "OBJ file \"obj/second shape\\.obj\": a face of shape \"bad\" names positions"},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.name);
		const std::string path = std::string("obj/") + k.name + ".obj";
		if (!k.text.empty()) {
			fixtures::writeBytes(path, k.text);
		}
		EXPECT_EXIT(MeshFactory::loadFromObj(path, false), testing::ExitedWithCode(1), k.stderrPattern);
	}
}

TEST(ObjLoader, ReadingWithoutMeshesGivesTheShapesOrTheReasonInsteadOfEnding) {
	fixtures::writeBytes("obj/read.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\no a\nf 1/1 2/1 3/1\no b\nf 3 2 1\n");
	std::vector<MeshFactory::ObjShape> shapes;
	std::string failure;
	ASSERT_TRUE(MeshFactory::readObj("obj/read.obj", shapes, failure)) << failure;
	ASSERT_EQ(shapes.size(), 2u);
	EXPECT_EQ(shapes[0].indices, (std::vector<unsigned>{0, 1, 2}));
	EXPECT_EQ(shapes[0].vertices[0].v, 0.25f);
	EXPECT_EQ(shapes[1].vertices[0].x, 0.f);
	EXPECT_EQ(shapes[1].vertices[0].y, 1.f);

	fixtures::writeBytes("obj/read-bad.obj", "v 0 0 0\nf 1 1 2\n");
	EXPECT_FALSE(MeshFactory::readObj("obj/read-bad.obj", shapes, failure));
	EXPECT_EQ(failure, "OBJ file \"obj/read-bad.obj\": a face of shape \"\" names positions that the file does not "
	                   "have (it has 1).");
	EXPECT_TRUE(shapes.empty());
}
