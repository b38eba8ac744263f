/*
 * Takes the factory's plane mesh (half the side for both arguments), subtracts the pivot from
 * every vertex, and flags the mesh for re-upload.
 */
#include "render/Plane.h"

#include "render/MeshFactory.h"
#include "render/QuadMesh.h"

Shader* Plane::backgroundShader = nullptr;

Plane::Plane(float size, glm::vec3 pivot)
    : MeshEntity(MeshFactory::getPlaneMesh(size / 2.f, size / 2.f), backgroundShader, true) {
	for (Vertex& vertex : mesh->vertices) {
		vertex.x -= pivot.x;
		vertex.y -= pivot.y;
		vertex.z -= pivot.z;
	}
	mesh->dirty = true;
}

const char* Plane::getTypeName() {
	return "Plane";
}
