#pragma once
// QuadMesh: a mesh drawn as GL_QUADS (the compatibility profile's quads), auto-release on. The
// mesh builders fill it.

#include "render/MeshInterface.h"

class QuadMesh : public MeshInterface {
public:
	QuadMesh();
};
