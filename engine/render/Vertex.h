#pragma once
// Vertex: one vertex of a mesh, which is also the layout of its vertex buffer: twelve tightly
// packed floats (48 bytes): position, colour, normal, texture coordinates.

#include <cstddef>

struct Vertex {
	float x = 0.f, y = 0.f, z = 0.f;
	float red = 1.f, green = 1.f, blue = 1.f, alpha = 1.f;
	float nx = 0.f, ny = 0.f, nz = 0.f;
	float u = 0.f, v = 0.f;

	Vertex() = default;
	// A white vertex at a position, with no normal and texture coordinates (0, 0).
	Vertex(float x, float y, float z);
	Vertex(float x, float y, float z, float red, float green, float blue, float alpha, float nx, float ny, float nz,
	       float u, float v);
};

// The buffer layout the shaders' attributes point into; a change here would silently scramble
// every mesh on the GPU.
static_assert(sizeof(Vertex) == 48, "a vertex is twelve packed floats");
static_assert(offsetof(Vertex, x) == 0 && offsetof(Vertex, red) == 12 && offsetof(Vertex, nx) == 28 &&
                  offsetof(Vertex, u) == 40,
              "vertex attribute offsets");
