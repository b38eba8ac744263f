/*
 * Constructors of the mesh vertex; the short form keeps the member defaults for colour, normal and
 * texture coordinates.
 */
#include "render/Vertex.h"

Vertex::Vertex(float x, float y, float z) : x(x), y(y), z(z) {}

Vertex::Vertex(float x, float y, float z, float red, float green, float blue, float alpha, float nx, float ny, float nz,
               float u, float v)
    : x(x), y(y), z(z), red(red), green(green), blue(blue), alpha(alpha), nx(nx), ny(ny), nz(nz), u(u), v(v) {}
