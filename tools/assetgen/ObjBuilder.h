#pragma once
// ObjBuilder: collects triangles (position, texture coordinates and normal per corner) and writes
// them as one Wavefront OBJ object. Every corner names the same index for its position, its
// texture coordinates and its normal ("f 3/3/3 ..."), so a reader that gives each shape its own
// vertex list and one that keeps the file-wide lists agree on the mesh. Texture coordinates are
// given as picture fractions (x to the right, y downwards from the top row) and written the OBJ
// way (t upwards). Triangles wind counter-clockwise seen from the side their normal points to.
// Depends on glm.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

class ObjBuilder {
public:
	struct Corner {
		glm::vec3 position;
		glm::vec2 uv;
		glm::vec3 normal;
	};

	// Three corners per triangle.
	std::vector<Corner> corners;

	// A flat triangle: the normal comes from the winding.
	void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ta, glm::vec2 tb, glm::vec2 tc);
	// A flat quad a-b-c-d (counter-clockwise), split along a-c.
	void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ta, glm::vec2 tb, glm::vec2 tc,
	          glm::vec2 td);
	// A triangle with a normal per corner (smooth shading).
	void smoothTriangle(const Corner& a, const Corner& b, const Corner& c);
	// Appends the other builder's triangles moved by the transform (normals by its rotation part).
	void append(const ObjBuilder& other, const glm::mat4& transform);

	// The OBJ text: a comment line, the object's name, then v, vt and vn lines (one of each per
	// distinct corner) and the faces.
	std::string text(const std::string& comment, const std::string& objectName) const;
	bool write(const std::string& path, const std::string& comment, const std::string& objectName) const;
};
