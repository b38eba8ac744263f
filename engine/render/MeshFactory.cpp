#include "render/MeshFactory.h"

#include "render/QuadMesh.h"

namespace {
using Corners = float[4][3];
using UVs = float[4][2];

struct Face {
	float normal[3];
	// Corner positions in units of the half sizes.
	Corners corners;
};

// Appends one quad: the four corners scaled per axis, then its normal and texture coordinates.
void addFace(QuadMesh* mesh, const Face& face, const UVs& uvs, float sx, float sy, float sz) {
	unsigned first = static_cast<unsigned>(mesh->vertices.size());
	for (const auto& c : face.corners) {
		mesh->pushVertex(Vertex(c[0] * sx, c[1] * sy, c[2] * sz));
	}
	for (unsigned i = 0; i < 4; ++i) {
		mesh->setNormal(first + i, face.normal[0], face.normal[1], face.normal[2]);
		mesh->setUV(first + i, uvs[i][0], uvs[i][1]);
	}
}
} // namespace

QuadMesh* MeshFactory::getCubeMesh(float halfSize) {
	static const Face faces[] = {
	    {{0, 1, 0}, {{-1, 1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}}},      // top
	    {{0, -1, 0}, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}}, // bottom
	    {{0, 0, 1}, {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}},      // front
	    {{0, 0, -1}, {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}}, // back
	    {{-1, 0, 0}, {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}}}, // left
	    {{1, 0, 0}, {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}},      // right
	};
	static const UVs uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
	QuadMesh* mesh = new QuadMesh();
	for (const Face& face : faces) {
		addFace(mesh, face, uvs, halfSize, halfSize, halfSize);
	}
	return mesh;
}

QuadMesh* MeshFactory::getPlaneMesh(float halfWidth, float halfHeight) {
	static const Face face = {{0, 0, 1}, {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}};
	static const UVs uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	QuadMesh* mesh = new QuadMesh();
	addFace(mesh, face, uvs, halfWidth, halfHeight, 1.f);
	return mesh;
}
