#pragma once
// MeshInterface: drawable geometry. A vertex list, an index list and a texture list, uploaded
// into one vertex array with one vertex buffer and one index buffer and drawn with one indexed
// call in a fixed primitive mode. It draws with whatever shader the render options carry and
// lets that shader set its uniforms and bind the mesh's textures. GL objects live between load
// and unload; the constructor loads, so a GL context must be current.
// Depends on: core (node interfaces, render records, log), render/Shader, render/Texture.

#include "core/NodeChild.h"
#include "core/NodeLoadable.h"
#include "core/NodeRenderable.h"
#include "core/NodeResource.h"
#include "render/Vertex.h"

#include <GL/glew.h>

#include <vector>

class Shader;
class Texture;

class MeshInterface : public virtual NodeRenderable,
                      public virtual NodeLoadable,
                      public virtual NodeResource,
                      public virtual NodeChild {
public:
	static constexpr GLsizei vertexStride = sizeof(Vertex);

	bool dirty = true;
	// Each counted once for the mesh.
	std::vector<Texture*> textures;
	std::vector<Vertex> vertices;
	std::vector<GLuint> indices;
	// Sampling parameters of the texture bound last, applied at every draw.
	GLenum uvEdgeMode = GL_REPEAT;
	GLenum scaleModeMag = GL_LINEAR;
	GLenum scaleModeMin = GL_LINEAR_MIPMAP_LINEAR;
	GLuint vaoId = 0;
	GLuint vboId = 0;
	GLuint iboId = 0;
	GLenum usage = GL_STATIC_DRAW;
	GLenum polygonalDrawMode;
	// The GL context generation (render/GLStateRecord.h) in which this mesh made the three
	// objects it holds; 0 while it holds none.
	unsigned objectsContext = 0;

	// Auto-release on; a subclass with another setting builds the NodeResource part itself.
	explicit MeshInterface(GLenum polygonalDrawMode);
	~MeshInterface() override;

	// Appends the vertex and its index (the current vertex count).
	void pushVertex(const Vertex& vertex);
	// Both refuse, with a warning, an index that names no vertex.
	void setNormal(unsigned index, float x, float y, float z);
	void setUV(unsigned index, float u, float v);
	// Counts the texture and appends it; it is loaded with the mesh.
	void addTexture(Texture* texture);
	// Releases the texture at the index and unlists it; a warning when there is none.
	void removeTextureAt(unsigned index);
	// Points the shader's four attribute locations into this mesh's vertex buffer. Repeat after
	// every unload and load, and for a shader with other locations.
	void configureDefaultVertexAttributes(Shader* shader);

	// Uploads the lists when dirty.
	virtual void clean();
	void load() override;
	void unload() override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;

protected:
	// Warns about each of the three GL objects that is not one (skipping ids of 0 when asked);
	// true when all are valid.
	bool checkGLObjects(bool skipUnset);
	// Deletes the three GL objects and sets their ids to 0.
	void deleteGLObjects();
	// Sets the mesh's sampling parameters on the texture bound on the active unit, unless the
	// texture's record shows this frame's drawing has set them already.
	void applySampling();
};

// Enables and points the attribute at location into vbo, recorded in vao; nothing for location
// -1. The vertex-array binding found is restored; the array-buffer binding is left on vbo.
void configureVertexAttribute(GLint location, GLint components, unsigned offset, GLuint vao, GLuint vbo,
                              GLsizei stride);
