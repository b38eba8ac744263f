/*
 * Owns a fixed full-viewport quad and draws a given texture through it. The constructor pushes the
 * four corners and loads the shader. load builds the vertex array and both buffers and wires the
 * attributes, and unload deletes the GL objects and unloads the shader. render loads when needed,
 * draws with blending and the depth test off, and then turns them back on.
 */
#include "render/RenderSurface.h"

#include "core/Log.h"
#include "render/GLStateRecord.h"
#include "render/Shader.h"

RenderSurface::RenderSurface(Shader* shader) : NodeResource(true), MeshInterface(GL_QUADS), NodeShadable(shader) {
	const Vertex quad[] = {
	    Vertex(-1.f, 1.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f, 1.f),
	    Vertex(1.f, 1.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f),
	    Vertex(1.f, -1.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 1.f, 0.f),
	    Vertex(-1.f, -1.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f, 0.f),
	};
	for (const Vertex& vertex : quad) {
		pushVertex(vertex);
	}
	// Without a shader the surface still exists, but render refuses to draw.
	if (shader != nullptr) {
		shader->load();
		configureDefaultVertexAttributes(shader);
	}
}

RenderSurface::~RenderSurface() {
	// Releases the GL objects and unloads the shader if the surface is still loaded, so
	// destruction needs no earlier unload call.
	RenderSurface::unload();
}

void RenderSurface::load() {
	if (!loaded) {
		if (shader != nullptr) {
			// The shader is loaded and made current first, so the attribute setup at the end finds
			// a linked program.
			shader->load();
			GLStateRecord::useProgram(static_cast<GLuint>(shader->programId));
		}
		// The attribute and element-buffer bindings made below are recorded in this vertex array.
		glGenVertexArrays(1, &vaoId);
		GLStateRecord::bindVertexArray(vaoId);
		glGenBuffers(1, &vboId);
		glBindBuffer(GL_ARRAY_BUFFER, vboId);
		glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
		             usage);
		glGenBuffers(1, &iboId);
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
		glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
		             usage);
		if (shader != nullptr) {
			configureDefaultVertexAttributes(shader);
		}
		// Unbound so that buffer binds made elsewhere later do not change this array's element
		// buffer.
		GLStateRecord::bindVertexArray(0);
	}
	NodeLoadable::load();
}

void RenderSurface::unload() {
	if (loaded) {
		deleteGLObjects();
		// The shader is unloaded only when this surface was itself loaded.
		if (shader != nullptr) {
			shader->unload();
		}
	}
	NodeLoadable::unload();
}

void RenderSurface::render(GLuint textureId) {
	// Loads when needed, so a surface unloaded earlier is rebuilt on its next draw.
	load();
	MeshInterface::clean();
	if (!checkGLObjects(false)) {
		return;
	}
	if (shader == nullptr) {
		Log::warn("Render surface has no shader");
		return;
	}
	GLStateRecord::useProgram(static_cast<GLuint>(shader->programId));
	GLStateRecord::bindVertexArray(vaoId);

	// The quad is drawn opaque and over everything. The depth test's earlier state is saved so it
	// can be restored afterwards.
	glDisable(GL_BLEND);
	bool depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
	if (depthTest) {
		glDisable(GL_DEPTH_TEST);
	}
	GLStateRecord::activeTexture(0);
	GLStateRecord::bindTexture2D(textureId);
	// These parameters are stored on the texture object itself, so they stay in place for every
	// later user of the texture.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(uvEdgeMode));
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(uvEdgeMode));
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(scaleModeMag));
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(scaleModeMin));
	// The texture comes as a bare name: whichever texture it is, its record no longer holds.
	GLStateRecord::forgetSampling();
	MeshInterface::clean();
	// Only the mipmap minification filters need levels, and those levels are rebuilt from level 0
	// on every draw. For example, GL_LINEAR_MIPMAP_LINEAR generates them and GL_LINEAR skips this
	// step.
	switch (scaleModeMin) {
	case GL_NEAREST_MIPMAP_NEAREST:
	case GL_LINEAR_MIPMAP_NEAREST:
	case GL_NEAREST_MIPMAP_LINEAR:
	case GL_LINEAR_MIPMAP_LINEAR:
		glGenerateMipmap(GL_TEXTURE_2D);
		break;
	default:
		break;
	}
	GLsizei count = static_cast<GLsizei>(indices.size());
	// Draws count indices from the bound element buffer, with 0 to count passed as the range hint.
	// With no indices, nothing is drawn.
	glDrawRangeElements(polygonalDrawMode, 0, static_cast<GLuint>(count), count, GL_UNSIGNED_INT, nullptr);

	if (depthTest) {
		glEnable(GL_DEPTH_TEST);
	}
	glEnable(GL_BLEND);
	GLStateRecord::bindVertexArray(0);
}
