#include "render/MeshFactory.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/ObjMaterialReader.h"
#include "render/QuadMesh.h"
#include "render/TriMesh.h"

#include <tiny_obj_loader.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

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

namespace {
// The reader resolves negative (relative) indices but checks none of them, and it triangulates
// polygons by reading positions at them: every index of every face corner must name an element
// that exists, or be -1 where a normal or texture coordinate may be absent. Gives the reason
// when one does not.
std::string findBadIndex(const std::string& path, const tinyobj::attrib_t& attrib,
                         const std::vector<tinyobj::shape_t>& shapes) {
	const struct {
		int tinyobj::index_t::*member;
		size_t count;
		bool optional;
		const char* what;
	} lists[] = {
	    {&tinyobj::index_t::vertex_index, attrib.vertices.size() / 3, false, "positions"},
	    {&tinyobj::index_t::normal_index, attrib.normals.size() / 3, true, "normals"},
	    {&tinyobj::index_t::texcoord_index, attrib.texcoords.size() / 2, true, "texture coordinates"},
	};
	for (const tinyobj::shape_t& shape : shapes) {
		for (const tinyobj::index_t& corner : shape.mesh.indices) {
			for (const auto& list : lists) {
				const int index = corner.*list.member;
				if ((list.optional && index == -1) || (index >= 0 && static_cast<size_t>(index) < list.count)) {
					continue;
				}
				return "OBJ file \"" + path + "\": a face of shape \"" + shape.name + "\" names " + list.what +
				       " that the file does not have (it has " + std::to_string(list.count) + ").";
			}
		}
	}
	return std::string();
}

// Reads the file's text into attrib and shapes, triangulated or not; false with the reader's
// reason in failure when it refuses the text. Material libraries are opened only when asked,
// and the reader's warnings are then logged.
bool parseObj(const std::string& path, const std::string& text, bool triangulate, bool withMaterials,
              tinyobj::attrib_t& attrib, std::vector<tinyobj::shape_t>& shapes, std::string& failure) {
	// Unlike its file form, the reader's stream form keeps what the lists held.
	attrib = tinyobj::attrib_t();
	shapes.clear();
	std::vector<tinyobj::material_t> materials;
	std::string warnings;
	std::string errors;
	std::istringstream stream(text);
	ObjMaterialReader materialReader;
	const bool read = tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, &stream,
	                                   withMaterials ? &materialReader : nullptr, triangulate);
	if (!errors.empty() || !read) {
		// The reader's text does not say which file it read.
		while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' ')) {
			errors.pop_back();
		}
		failure =
		    !errors.empty() ? errors + " (OBJ file \"" + path + "\")" : "OBJ file \"" + path + "\" could not be read.";
		shapes.clear();
		return false;
	}
	while (!warnings.empty() && (warnings.back() == '\n' || warnings.back() == ' ')) {
		warnings.pop_back();
	}
	if (withMaterials && !warnings.empty()) {
		Log::warn("OBJ file \"" + path + "\": " + warnings);
	}
	return true;
}

// One vertex per distinct (position, normal, texture coordinate) corner of the shape, in the
// order of first use, and one index per corner.
MeshFactory::ObjShape buildShape(const tinyobj::attrib_t& attrib, const tinyobj::shape_t& shape) {
	MeshFactory::ObjShape built;
	std::map<std::tuple<int, int, int>, unsigned> vertexOf;
	for (const tinyobj::index_t& corner : shape.mesh.indices) {
		const auto key = std::make_tuple(corner.vertex_index, corner.normal_index, corner.texcoord_index);
		auto found = vertexOf.find(key);
		if (found == vertexOf.end()) {
			const float* position = &attrib.vertices[3 * static_cast<size_t>(corner.vertex_index)];
			Vertex vertex(position[0], position[1], position[2]);
			if (corner.normal_index >= 0) {
				const float* normal = &attrib.normals[3 * static_cast<size_t>(corner.normal_index)];
				vertex.nx = normal[0];
				vertex.ny = normal[1];
				vertex.nz = normal[2];
			}
			if (corner.texcoord_index >= 0) {
				// Image rows run downwards, OBJ's t upwards.
				const float* uv = &attrib.texcoords[2 * static_cast<size_t>(corner.texcoord_index)];
				vertex.u = uv[0];
				vertex.v = 1.f - uv[1];
			}
			found = vertexOf.emplace(key, static_cast<unsigned>(built.vertices.size())).first;
			built.vertices.push_back(vertex);
		}
		built.indices.push_back(found->second);
	}
	return built;
}
} // namespace

bool MeshFactory::readObj(const std::string& path, std::vector<ObjShape>& shapes, std::string& failure) {
	shapes.clear();
	// The text is read once, here, and handed to the reader: it never opens the OBJ file itself,
	// so a file refused here (a named pipe, a folder) is never opened.
	std::string text;
	std::string reason;
	if (!readFile(path, text, reason)) {
		failure = "Cannot open file [" + path + "]: " + reason;
		return false;
	}
	tinyobj::attrib_t attrib;
	std::vector<tinyobj::shape_t> read;
	// The indices are checked on the faces as written before the reader triangulates them, since
	// its triangulation already reads positions at them. Materials are read once, by the second pass.
	if (!parseObj(path, text, false, false, attrib, read, failure)) {
		return false;
	}
	failure = findBadIndex(path, attrib, read);
	if (!failure.empty()) {
		return false;
	}
	if (!parseObj(path, text, true, true, attrib, read, failure)) {
		return false;
	}
	shapes.reserve(read.size());
	for (const tinyobj::shape_t& shape : read) {
		shapes.push_back(buildShape(attrib, shape));
	}
	return true;
}

std::vector<TriMesh*> MeshFactory::loadFromObj(std::string path, bool autoRelease) {
	// A file that cannot be opened is reported by readFile, which ends the program with the error
	// switch on; otherwise the reason goes to standard error below.
	std::vector<ObjShape> shapes;
	std::string failure;
	if (!readObj(path, shapes, failure)) {
		std::fputs(failure.c_str(), stderr);
		std::fputc('\n', stderr);
		std::fflush(stderr);
		std::exit(1);
	}
	std::vector<TriMesh*> meshes;
	meshes.reserve(shapes.size());
	for (ObjShape& shape : shapes) {
		TriMesh* mesh = new TriMesh(autoRelease);
		mesh->vertices = std::move(shape.vertices);
		mesh->indices = std::move(shape.indices);
		// Built, and uploaded empty, before it was filled.
		mesh->dirty = true;
		meshes.push_back(mesh);
	}
	return meshes;
}
