// Fuzzes the OBJ reader with the bytes of an OBJ file, written to a file since the reader takes a
// path. Only the part that needs no GL context runs: the loader built on it ends the program on a
// file the reader refuses, by design. Whatever the bytes, the reader returns with a reason for a
// refusal, or with whole triangles whose indices all name vertices of their shape.
// Material libraries named by the file are looked up from the working directory, as in the game.

#include "render/MeshFactory.h"
#include "support/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	const std::string& path = fuzzing::inputFile(data, size, ".obj");
	std::vector<MeshFactory::ObjShape> shapes;
	std::string failure;
	if (!MeshFactory::readObj(path, shapes, failure)) {
		fuzzing::require(!failure.empty(), "a reason for a refusal");
		fuzzing::require(shapes.empty(), "no shapes from a refused file");
		return 0;
	}
	for (const MeshFactory::ObjShape& shape : shapes) {
		fuzzing::require(shape.indices.size() % 3 == 0, "whole triangles");
		for (unsigned index : shape.indices) {
			fuzzing::require(index < shape.vertices.size(), "indices that name vertices");
		}
	}
	return 0;
}
