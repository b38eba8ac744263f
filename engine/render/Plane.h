#pragma once
// Plane: a mesh entity over a square plane mesh moved by a pivot, drawn with the UI's shared
// background shader. It is the background of every UI box.

#include "render/MeshEntity.h"

#include <glm/vec3.hpp>

class Plane : public virtual MeshEntity {
public:
	// The UI's shared background shader, which every new plane takes; null until the first UI box
	// builds it (the UI names this same pointer NodeUI::backgroundShader, and the engine's
	// shut-down releases it). A plane built before that has no shader and is not loaded until it
	// is given one.
	static Shader* backgroundShader;

	// A square of side size in the XY plane facing +Z, centred on the origin and then moved by
	// -pivot, so pivot is the point of the square that lands on the plane's origin.
	Plane(float size, glm::vec3 pivot);

	virtual const char* getTypeName();
};
