/*
 * Gathers triangles as flat lists of corners and turns them into the text of one OBJ object.
 * triangle and quad work out a face normal from the winding, smoothTriangle takes the caller's
 * normals, and append copies another builder's corners through a matrix. text merges corners that
 * print identically into one shared index, and write saves that text to a file.
 */
#include "ObjBuilder.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace {

// Four decimals: the lists stay short and the same corner always prints the same.
std::string format(const char* tag, float a, float b, float c, int count) {
	char line[96];
	// Values within 0.00005 of zero become exactly zero, so -0.00003 prints as 0.0000 rather than
	// -0.0000 and two copies of the same corner give the same key in text.
	auto clean = [](float x) { return std::fabs(x) < 0.00005f ? 0.f : x; };
	if (count == 2) {
		std::snprintf(line, sizeof line, "%s %.4f %.4f\n", tag, clean(a), clean(b));
	} else {
		std::snprintf(line, sizeof line, "%s %.4f %.4f %.4f\n", tag, clean(a), clean(b), clean(c));
	}
	return line;
}

} // namespace

void ObjBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ta, glm::vec2 tb, glm::vec2 tc) {
	const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
	corners.push_back({a, ta, normal});
	corners.push_back({b, tb, normal});
	corners.push_back({c, tc, normal});
}

void ObjBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ta, glm::vec2 tb, glm::vec2 tc,
                      glm::vec2 td) {
	// One normal for both halves, so a slightly bent quad still shades as one face.
	const glm::vec3 normal = glm::normalize(glm::cross(c - a, d - b));
	for (const Corner& corner : {Corner{a, ta, normal}, Corner{b, tb, normal}, Corner{c, tc, normal},
	                             Corner{a, ta, normal}, Corner{c, tc, normal}, Corner{d, td, normal}}) {
		corners.push_back(corner);
	}
}

void ObjBuilder::smoothTriangle(const Corner& a, const Corner& b, const Corner& c) {
	corners.push_back(a);
	corners.push_back(b);
	corners.push_back(c);
}

void ObjBuilder::append(const ObjBuilder& other, const glm::mat4& transform) {
	// The inverse-transpose keeps normals at right angles to their surface under uneven scaling:
	// stretching x by 2 turns a 45-degree slope's normal (1,1,0) into (0.5,1,0) before
	// normalising, not (2,1,0).
	const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
	for (const Corner& corner : other.corners) {
		corners.push_back({glm::vec3(transform * glm::vec4(corner.position, 1.f)), corner.uv,
		                   glm::normalize(normalMatrix * corner.normal)});
	}
}

std::string ObjBuilder::text(const std::string& comment, const std::string& objectName) const {
	std::string vertices, uvs, normals, faces;
	std::map<std::string, size_t> indexOf;
	std::vector<size_t> cornerIndex;
	for (const Corner& c : corners) {
		const std::string v = format("v", c.position.x, c.position.y, c.position.z, 3);
		// The picture's y runs downwards while OBJ's t runs upwards, so y 0.25 is written as t
		// 0.75.
		const std::string vt = format("vt", c.uv.x, 1.f - c.uv.y, 0.f, 2);
		const std::string vn = format("vn", c.normal.x, c.normal.y, c.normal.z, 3);
		// The key is all three printed lines together, so only corners that match in position, uv
		// and normal share an index. The size is read before the insert, which makes the first
		// index 1, as OBJ counts from one.
		const auto [it, added] = indexOf.emplace(v + vt + vn, indexOf.size() + 1);
		if (added) {
			vertices += v;
			uvs += vt;
			normals += vn;
		}
		cornerIndex.push_back(it->second);
	}
	// Trailing corners that do not make up a whole triangle produce no face.
	for (size_t i = 0; i + 2 < cornerIndex.size(); i += 3) {
		char line[96];
		std::snprintf(line, sizeof line, "f %zu/%zu/%zu %zu/%zu/%zu %zu/%zu/%zu\n", cornerIndex[i], cornerIndex[i],
		              cornerIndex[i], cornerIndex[i + 1], cornerIndex[i + 1], cornerIndex[i + 1], cornerIndex[i + 2],
		              cornerIndex[i + 2], cornerIndex[i + 2]);
		faces += line;
	}
	return "# " + comment + "\no " + objectName + "\n" + vertices + uvs + normals + faces;
}

bool ObjBuilder::write(const std::string& path, const std::string& comment, const std::string& objectName) const {
	std::ofstream out(path, std::ios::binary);
	out << text(comment, objectName);
	// False if the file could not be opened or the write failed.
	return static_cast<bool>(out);
}
