// Fuzzes the OBJ reader with the bytes of an OBJ file, written to a file since the reader takes a
// path. Only the part that needs no GL context runs: the loader built on it ends the program on a
// file the reader refuses, by design. Whatever the bytes, the reader returns with a reason for a
// refusal, or with whole triangles whose indices all name vertices of their shape.
// The reader looks up the material libraries a file names from the working directory, as in the
// game; the harness works in its scratch folder, so that "mtllib input" reads the input itself as
// a material library too (the seeds hold both kinds of statement).

#include "render/MeshFactory.h"
#include "support/FuzzSupport.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	static const bool inScratch = chdir(fuzzing::scratchFolder().c_str()) == 0;
	fuzzing::require(inScratch, "the scratch folder as working directory");
	const std::string& path = fuzzing::inputFile(data, size);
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
