#pragma once
// GeometryComponent: an optional contributor of a geometry stage to a composed shader. With one,
// the vertex stage writes its outputs with the suffix "Geo" ("fragVertGeo", ...); the geometry
// stage reads those and writes "fragVert", "fragNormal", "fragColor" and "fragUV", which the
// fragment stage reads. The composed shader does not own it.

#include <string>

class MatrixStack;
class NodeRenderable;
class RenderOptions;

class GeometryComponent {
public:
	virtual ~GeometryComponent();

	// The complete GLSL text of the geometry stage.
	virtual std::string getGeometryShader() = 0;
	// Placed before the components' vertex declarations.
	virtual std::string getVertexVariablesString() = 0;
	// Placed after the components' vertex main-body code.
	virtual std::string getVertexBodyEndString() = 0;
	// Called at the end of every clean of the shader.
	virtual void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) = 0;
};
