#include "render/MeshInterface.h"

#include "core/Log.h"
#include "core/RenderOptions.h"
#include "render/GLStateRecord.h"
#include "render/Shader.h"
#include "render/Texture.h"

#include <cstdint>
#include <string>

namespace {
// The GL buffer names currently bound, so a call can put back what its caller had.
GLuint boundName(GLenum binding) {
	GLint name = 0;
	glGetIntegerv(binding, &name);
	return static_cast<GLuint>(name);
}
} // namespace

void configureVertexAttribute(GLint location, GLint components, unsigned offset, GLuint vao, GLuint vbo,
                              GLsizei stride) {
	if (location == -1) {
		return;
	}
	GLuint previousVao = GLStateRecord::vertexArray();
	GLStateRecord::bindVertexArray(vao);
	glBindBuffer(GL_ARRAY_BUFFER, vbo);
	glEnableVertexAttribArray(static_cast<GLuint>(location));
	glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, stride,
	                      reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
	GLStateRecord::bindVertexArray(previousVao);
}

MeshInterface::MeshInterface(GLenum polygonalDrawMode) : NodeResource(true), polygonalDrawMode(polygonalDrawMode) {
	// Not virtual here: a subclass is not built yet, and its GL objects are the same ones.
	MeshInterface::load();
	MeshInterface::clean();
}

MeshInterface::~MeshInterface() {
	// An object deleted behind the mesh's back means its ids may name someone else's objects
	// now: touch neither them nor the textures.
	if (!checkGLObjects(true)) {
		return;
	}
	deleteGLObjects();
	for (Texture* texture : textures) {
		texture->release();
	}
	textures.clear();
}

bool MeshInterface::checkGLObjects(bool skipUnset) {
	// Each object is checked on its own, so every one that went missing is named.
	bool valid = true;
	if (!(skipUnset && vaoId == 0) && !glIsVertexArray(vaoId)) {
		Log::warn("Mesh VAO is invalid");
		valid = false;
	}
	if (!(skipUnset && vboId == 0) && !glIsBuffer(vboId)) {
		Log::warn("Mesh VBO is invalid");
		valid = false;
	}
	if (!(skipUnset && iboId == 0) && !glIsBuffer(iboId)) {
		Log::warn("Mesh IBO is invalid");
		valid = false;
	}
	return valid;
}

void MeshInterface::deleteGLObjects() {
	objectsContext = 0;
	GLStateRecord::vertexArrayDeleted(vaoId);
	if (iboId != 0) {
		glDeleteBuffers(1, &iboId);
	}
	if (vboId != 0) {
		glDeleteBuffers(1, &vboId);
	}
	if (vaoId != 0) {
		glDeleteVertexArrays(1, &vaoId);
	}
	iboId = vboId = vaoId = 0;
}

void MeshInterface::pushVertex(const Vertex& vertex) {
	indices.push_back(static_cast<GLuint>(vertices.size()));
	vertices.push_back(vertex);
	dirty = true;
}

void MeshInterface::setNormal(unsigned index, float x, float y, float z) {
	if (index >= vertices.size()) {
		Log::warn("Mesh has no vertex " + std::to_string(index) + " to set a normal on (it has " +
		          std::to_string(vertices.size()) + ")");
		return;
	}
	Vertex& vertex = vertices[index];
	vertex.nx = x;
	vertex.ny = y;
	vertex.nz = z;
	dirty = true;
}

void MeshInterface::setUV(unsigned index, float u, float v) {
	if (index >= vertices.size()) {
		Log::warn("Mesh has no vertex " + std::to_string(index) + " to set texture coordinates on (it has " +
		          std::to_string(vertices.size()) + ")");
		return;
	}
	vertices[index].u = u;
	vertices[index].v = v;
	dirty = true;
}

void MeshInterface::addTexture(Texture* texture) {
	texture->incrementReferenceCount();
	textures.push_back(texture);
}

void MeshInterface::removeTextureAt(unsigned index) {
	if (index >= textures.size()) {
		Log::warn("Mesh has no texture " + std::to_string(index) + " to remove (it has " +
		          std::to_string(textures.size()) + ")");
		return;
	}
	Texture* texture = textures[index];
	textures.erase(textures.begin() + index);
	texture->release();
}

void MeshInterface::configureDefaultVertexAttributes(Shader* shader) {
	struct Attribute {
		GLint location;
		GLint components;
		unsigned offset;
	};
	const Attribute attributes[] = {
	    {shader->aVertexPosition, 3, offsetof(Vertex, x)},
	    {shader->aVertexColor, 4, offsetof(Vertex, red)},
	    {shader->aVertexNormals, 3, offsetof(Vertex, nx)},
	    {shader->aVertexUVs, 2, offsetof(Vertex, u)},
	};
	for (const Attribute& a : attributes) {
		configureVertexAttribute(a.location, a.components, a.offset, vaoId, vboId, vertexStride);
	}
}

void MeshInterface::load() {
	if (!loaded) {
		GLuint previousVao = GLStateRecord::vertexArray();
		GLuint previousArrayBuffer = boundName(GL_ARRAY_BUFFER_BINDING);
		GLuint previousElementBuffer = boundName(GL_ELEMENT_ARRAY_BUFFER_BINDING);
		// The element binding is part of the bound vertex array: leave the caller's alone.
		GLStateRecord::bindVertexArray(0);
		glGenVertexArrays(1, &vaoId);
		glGenBuffers(1, &vboId);
		glGenBuffers(1, &iboId);
		objectsContext = GLStateRecord::contextGeneration();
		for (Texture* texture : textures) {
			texture->load();
		}
		// Binding the index buffer while the new vertex array is bound records it there.
		GLStateRecord::bindVertexArray(vaoId);
		glBindBuffer(GL_ARRAY_BUFFER, vboId);
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
		// Upload before the bindings go back, so the caller finds its buffers bound afterwards.
		GLStateRecord::bindVertexArray(0);
		clean();

		GLStateRecord::bindVertexArray(previousVao);
		glBindBuffer(GL_ARRAY_BUFFER, previousArrayBuffer);
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, previousElementBuffer);
	}
	NodeLoadable::load();
}

void MeshInterface::clean() {
	if (!dirty) {
		return;
	}
	GLuint previousVao = GLStateRecord::vertexArray();
	GLStateRecord::bindVertexArray(0);
	glBindBuffer(GL_ARRAY_BUFFER, vboId);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), usage);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
	             usage);
	dirty = false;
	GLStateRecord::bindVertexArray(previousVao);
}

void MeshInterface::unload() {
	if (loaded) {
		deleteGLObjects();
		for (Texture* texture : textures) {
			texture->unload();
		}
		// New buffers start empty: the lists must go up again.
		dirty = true;
	}
	NodeLoadable::unload();
}

void MeshInterface::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	load();
	clean();
	// Inside a frame, objects this mesh made in the current context and still holds need no
	// asking: they go only through its own unload or with the context.
	const bool objectsVouchedFor = GLStateRecord::inPass() && objectsContext == GLStateRecord::contextGeneration();
	if (!objectsVouchedFor && !checkGLObjects(false)) {
		return;
	}
	Shader* shader = renderOptions->shader;
	if (shader == nullptr) {
		Log::warn("Mesh has no shader");
		return;
	}
	renderOptions->boundVao = vaoId;
	GLuint previousVao = GLStateRecord::vertexArray();
	GLStateRecord::bindVertexArray(vaoId);
	renderOptions->boundProgram = static_cast<unsigned>(shader->programId);
	GLStateRecord::useProgram(static_cast<GLuint>(shader->programId));
	// A composed shader sets its uniforms here and binds the textures to units 0, 1, ... in
	// list order, so the texture bound now is the mesh's last one.
	shader->clean(matrixStack, renderOptions, this);
	applySampling();
	GLsizei count = static_cast<GLsizei>(indices.size());
	glDrawRangeElements(polygonalDrawMode, 0, static_cast<GLuint>(count), count, GL_UNSIGNED_INT, nullptr);
	GLStateRecord::bindVertexArray(previousVao);
}

void MeshInterface::applySampling() {
	// The bound texture's own record answers only when the state record knows that texture to
	// be this mesh's last one.
	Texture* last = textures.empty() ? nullptr : textures.back();
	GLuint bound = 0;
	const bool boundIsLast =
	    last != nullptr && last->textureId != 0 && GLStateRecord::boundTexture2D(bound) && bound == last->textureId;
	if (boundIsLast && last->hasSampling(uvEdgeMode, scaleModeMag, scaleModeMin)) {
		return;
	}
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(uvEdgeMode));
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(uvEdgeMode));
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(scaleModeMag));
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(scaleModeMin));
	if (boundIsLast) {
		last->recordSampling(uvEdgeMode, scaleModeMag, scaleModeMin);
	} else {
		// Set on some other texture, whose record (if it has one) no longer holds.
		GLStateRecord::forgetSampling();
	}
}
