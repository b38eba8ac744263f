// OBJ files that end the program with status 1 after the reason is written to standard error:
// files the reader refuses, and faces naming positions, normals or texture coordinates that the
// file does not have (which the reader does not check). The program must end before it builds a
// mesh, so these run without a GL context, as does reading a file without building meshes.
// Named pipes and devices, as the OBJ file or as its material library, must never be opened:
// each such read runs in a child with an alarm, so a reader that waits on a pipe or reads
// /dev/zero for ever fails the test instead of holding the suite.

#include "render/ImageFixtures.h"
#include "render/MeshFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// A named pipe at path, made afresh.
void makePipe(const std::string& path) {
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	std::filesystem::remove(path);
	ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
}

// Seconds a read in a child may take before its alarm ends it.
const unsigned readLimit = 20;

// Run in a death test's child: reads the file and writes to standard error what came of it, in
// one line: "read <0 or 1> [<failure>] shapes <n> errors <n> [<first>] warnings <n> [<first>]".
void readAndReport(const std::string& path) {
	alarm(readLimit);
	LogCapture log;
	std::vector<MeshFactory::ObjShape> shapes;
	std::string failure;
	const bool read = MeshFactory::readObj(path, shapes, failure);
	const std::vector<std::string> errors = log.texts(Log::Level::Error);
	const std::vector<std::string> warnings = log.texts(Log::Level::Warning);
	std::fprintf(stderr, "read %d [%s] shapes %zu errors %zu [%s] warnings %zu [%s]\n", read, failure.c_str(),
	             shapes.size(), errors.size(), errors.empty() ? "" : errors[0].c_str(), warnings.size(),
	             warnings.empty() ? "" : warnings[0].c_str());
	std::exit(0);
}
} // namespace

TEST(ObjLoaderDeathTest, FilesThatCannotBeReadEndTheProgramWithStatusOne) {
	const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\n";
	const struct {
		const char* name;
		std::string text; // empty: no file
		const char* stderrPattern;
	} cases[] = {
	    {"missing", "", "Cannot open file \\[obj/missing\\.obj\\]: No such file or directory"},
	    {"named pipe", "", "Cannot open file \\[obj/named pipe\\.obj\\]: it is not a regular file"},
	    {"zero index", triangle + "f 0 1 2\n", "zero value for face index.*\\(OBJ file \"obj/zero index\\.obj\"\\)"},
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
		if (std::string(k.name) == "named pipe") {
			makePipe(path);
		}
		EXPECT_EXIT(
		    {
			    alarm(readLimit);
			    MeshFactory::loadFromObj(path, false);
		    },
		    testing::ExitedWithCode(1), k.stderrPattern);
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

// With the error switch off a named pipe is refused once, by readFile, and the reader never opens
// it: readObj returns the reason instead of waiting for a writer.
TEST(ObjLoaderDeathTest, ANamedPipeIsRefusedWithTheReasonAndNeverOpened) {
	makePipe("obj/pipe.obj");
	EXPECT_EXIT(readAndReport("obj/pipe.obj"), testing::ExitedWithCode(0),
	            "read 0 \\[Cannot open file \\[obj/pipe\\.obj\\]: it is not a regular file\\] shapes 0 errors 1 "
	            "\\[File \"obj/pipe\\.obj\" could not be opened for reading\\.\\] warnings 0 \\[\\]");
}

// A material library that is not a regular file is one that cannot be opened: the shapes are read,
// no material is, and the warning names it. A regular library beside it is still read.
TEST(ObjLoaderDeathTest, MaterialLibrariesThatAreNotRegularFilesAreNeverOpened) {
	makePipe("obj/materials.pipe");
	std::filesystem::create_directories("obj/materials.folder");
	fixtures::writeBytes("obj/plain.mtl", "newmtl Plain\nKd 1 1 1\n");
	const struct {
		const char* name;
		const char* library;
		const char* warningPattern;
	} cases[] = {
	    {"named pipe", "obj/materials.pipe", "Material file \\[ obj/materials\\.pipe \\] is not a regular file"},
	    {"endless device", "/dev/zero", "Material file \\[ /dev/zero \\] is not a regular file"},
	    {"random device", "/dev/urandom", "Material file \\[ /dev/urandom \\] is not a regular file"},
	    {"folder", "obj/materials.folder", "Material file \\[ obj/materials\\.folder \\] is not a regular file"},
	    {"missing", "obj/missing.mtl", "Material file \\[ obj/missing\\.mtl \\] not found"},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.name);
		const std::string path = std::string("obj/mtllib ") + k.name + ".obj";
		fixtures::writeBytes(path, std::string("mtllib ") + k.library +
		                               "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Plain\nf 1 2 3\n");
		EXPECT_EXIT(readAndReport(path), testing::ExitedWithCode(0),
		            std::string("read 1 \\[\\] shapes 1 errors 0 \\[\\] warnings 1 \\[OBJ file \"obj/mtllib ") +
		                k.name + "\\.obj\": " + k.warningPattern + ".*Failed to load material file");
	}

	// The regular one, named after a refused one on the same line, is read.
	fixtures::writeBytes("obj/mtllib both.obj", "mtllib /dev/zero obj/plain.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
	EXPECT_EXIT(readAndReport("obj/mtllib both.obj"), testing::ExitedWithCode(0),
	            "read 1 \\[\\] shapes 1 errors 0 \\[\\] warnings 1 \\[OBJ file \"obj/mtllib both\\.obj\": Material "
	            "file \\[ /dev/zero \\] is not a regular file; it is not read\\.\\]\n");
}
