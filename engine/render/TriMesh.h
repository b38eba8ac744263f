#pragma once
// TriMesh: a mesh drawn as triangles; it can also be made by splitting a quad mesh's quads.

#include "render/MeshInterface.h"

class TriMesh : public MeshInterface {
public:
	explicit TriMesh(bool autoRelease);
	// Auto-release off. Each group of four vertices q0..q3 of quadMesh (its indices are ignored)
	// becomes the triangles (q0, q1, q2) and (q2, q3, q0); quadMesh is only read. Vertices left
	// over after the last whole group make no quad and are skipped with a warning.
	explicit TriMesh(MeshInterface* quadMesh);
};
