/*
 * Everything is set up through the two base constructors, with nothing further done here.
 */
#include "render/QuadMesh.h"

QuadMesh::QuadMesh() : NodeResource(true), MeshInterface(GL_QUADS) {}
