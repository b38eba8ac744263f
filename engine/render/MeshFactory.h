#pragma once
// MeshFactory: the static mesh builders and the OBJ loader. Each builder returns a new, loaded
// QuadMesh (auto-release on, not yet counted by anyone) of white vertices with face normals and
// texture coordinates; every four vertices are one quad, wound clockwise seen from the side its
// normal points to. The OBJ loader reads a Wavefront OBJ file with tinyobjloader into one
// triangle mesh per shape. The builders and loadFromObj need a current GL context.
// Depends on core (files, log), render/ObjMaterialReader, render/QuadMesh, render/TriMesh and
// tinyobjloader.

#include "render/Vertex.h"

#include <string>
#include <vector>

class QuadMesh;
class TriMesh;

class MeshFactory {
public:
	// The triangles of one OBJ shape, ready for a mesh: indices into vertices, three per triangle.
	struct ObjShape {
		std::vector<Vertex> vertices;
		std::vector<unsigned> indices;
	};

	// A cube from -halfSize to halfSize on each axis: 24 vertices, the faces top, bottom, front,
	// back, left, right, each with texture coordinates (0, 0), (0, 1), (1, 1), (1, 0).
	static QuadMesh* getCubeMesh(float halfSize);
	// A rectangle in the XY plane centred on the origin, facing +Z, starting at its top-left
	// corner; v runs from 0 at the top edge to 1 at the bottom, so images stored top row first
	// show upright.
	static QuadMesh* getPlaneMesh(float halfWidth, float halfHeight);
	// One new TriMesh per shape of the OBJ file, in file order, owned by the caller: white
	// vertices with the file's normals ((0, 0, 0) where a corner names none) and texture
	// coordinates (s, 1 - t) ((0, 0) where it names none), marked dirty. A file the reader
	// refuses, or whose faces name positions, normals or texture coordinates it does not have,
	// ends the program with status 1 after the reason is written to standard error. The reader's
	// warnings (such as a material library it cannot open) are logged and end nothing.
	static std::vector<TriMesh*> loadFromObj(std::string path, bool autoRelease);
	// What loadFromObj builds its meshes from, read without a GL context: false, with the reason
	// in failure, where loadFromObj ends the program. The file is read once, with readFile (whose
	// error ends the program with the error switch on); one it cannot open gives "Cannot open file
	// [<path>]: <reason>". Material libraries that are not regular files are never opened. The
	// reader's warnings are logged.
	static bool readObj(const std::string& path, std::vector<ObjShape>& shapes, std::string& failure);
};
