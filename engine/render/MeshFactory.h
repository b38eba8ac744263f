#pragma once
// MeshFactory: the static mesh builders. Each returns a new, loaded QuadMesh (auto-release on,
// not yet counted by anyone) of white vertices with face normals and texture coordinates;
// every four vertices are one quad, wound clockwise seen from the side its normal points to.
// A GL context must be current.

class QuadMesh;

class MeshFactory {
public:
	// A cube from -halfSize to halfSize on each axis: 24 vertices, the faces top, bottom, front,
	// back, left, right, each with texture coordinates (0, 0), (0, 1), (1, 1), (1, 0).
	static QuadMesh* getCubeMesh(float halfSize);
	// A rectangle in the XY plane centred on the origin, facing +Z, starting at its top-left
	// corner; v runs from 0 at the top edge to 1 at the bottom, so images stored top row first
	// show upright.
	static QuadMesh* getPlaneMesh(float halfWidth, float halfHeight);
};
