/*
 * Builds triangle meshes, either empty or by splitting every whole quad of another mesh along its
 * q0–q2 diagonal into two triangles.
 */
#include "render/TriMesh.h"

#include "core/Log.h"

#include <string>

TriMesh::TriMesh(bool autoRelease) : NodeResource(autoRelease), MeshInterface(GL_TRIANGLES) {}

TriMesh::TriMesh(MeshInterface* quadMesh) : NodeResource(false), MeshInterface(GL_TRIANGLES) {
	const std::vector<Vertex>& quads = quadMesh->vertices;
	// Rounds down to whole quads: 10 vertices give whole = 8, so two quads become 12 vertices and
	// the warning reports 2 skipped.
	size_t whole = quads.size() / 4 * 4;
	vertices.reserve(whole / 4 * 6);
	indices.reserve(whole / 4 * 6);
	for (size_t i = 0; i < whole; i += 4) {
		for (size_t corner : {0, 1, 2, 2, 3, 0}) {
			pushVertex(quads[i + corner]);
		}
	}
	if (whole != quads.size()) {
		Log::warn("Quad mesh has " + std::to_string(quads.size()) + " vertices, not a multiple of 4: the last " +
		          std::to_string(quads.size() - whole) + " make no quad and are skipped");
	}
}
