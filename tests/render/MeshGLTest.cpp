/*
 * Exercises mesh behaviour through TriMesh and QuadMesh on a live context: buffer creation,
 * uploads gated by the dirty flag, the 48-byte vertex layout, drawing through the options' shader,
 * attribute pointers, the bindings each call leaves behind, refusals when the shader or GL objects
 * are missing, texture counting and sampling, GLStateRecord bookkeeping when a bound array dies
 * mid pass, and splitting quads into triangles. The fixture builds a ProbeShader, counts it, loads
 * it and puts it in the options, so each draw's clean call is counted. TearDown resets bindings,
 * then unloads and releases it.
 */
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/GLStateRecord.h"
#include "render/MeshFactory.h"
#include "render/QuadMesh.h"
#include "render/RenderTestKit.h"
#include "render/TriMesh.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace rendertest;

namespace {

// A triangle mesh over most of the viewport, in one colour.
TriMesh* makeTriangle(float r, float g, float b) {
	// The arguments are position, colour with alpha 1, normal (0,0,1) and uv. The long edge runs
	// along x + y = 2, through the corner (1,1) of the -1..1 square, so the triangle covers that
	// square.
	TriMesh* mesh = new TriMesh(false);
	mesh->pushVertex(Vertex(-1.f, -1.f, 0.f, r, g, b, 1.f, 0.f, 0.f, 1.f, 0.f, 0.f));
	mesh->pushVertex(Vertex(3.f, -1.f, 0.f, r, g, b, 1.f, 0.f, 0.f, 1.f, 1.f, 0.f));
	mesh->pushVertex(Vertex(-1.f, 3.f, 0.f, r, g, b, 1.f, 0.f, 0.f, 1.f, 0.f, 1.f));
	return mesh;
}

// Records what a draw hands to its shader, and binds the mesh's textures to units 0, 1, ... as
// the composed shaders do.
class ProbeShader : public Shader {
public:
	int cleans = 0;
	NodeRenderable* lastRenderable = nullptr;
	ProbeShader() : NodeResource(true) { setSource(allAttributesVertex(), colourFragment()); }
	// Counts calls and keeps the renderable. For a mesh it binds texture i to unit i, so the last
	// texture sits on the highest unit, which is left active.
	void clean(MatrixStack*, RenderOptions*, NodeRenderable* renderable) override {
		++cleans;
		lastRenderable = renderable;
		if (auto* mesh = dynamic_cast<MeshInterface*>(renderable)) {
			for (size_t i = 0; i < mesh->textures.size(); ++i) {
				glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
				glBindTexture(GL_TEXTURE_2D, mesh->textures[i]->textureId);
			}
		}
	}
};

class MeshGLTest : public testing::Test {
protected:
	MatrixStack stack;
	RenderOptions options;
	ProbeShader* shader = nullptr;

	// The count taken here keeps the shader alive across meshes. Loading it and placing it in
	// options.shader gives every draw in these tests a shader to go through.
	void SetUp() override {
		glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		shader = new ProbeShader();
		shader->incrementReferenceCount();
		shader->load();
		options.shader = shader;
	}
	void TearDown() override {
		// Unit 0 is made active again because ProbeShader::clean leaves the last texture's unit
		// active.
		glActiveTexture(GL_TEXTURE0);
		glBindVertexArray(0);
		glUseProgram(0);
		shader->unload();
		shader->release();
		expectNoGLError("test end");
	}
};

TEST_F(MeshGLTest, NewMeshIsLoadedWithValidEmptyBuffersAndRecordsItsIndexBuffer) {
	// A new QuadMesh has its vertex array and both buffers created at once, empty and not dirty.
	std::unique_ptr<QuadMesh> mesh(new QuadMesh());
	EXPECT_TRUE(mesh->loaded);
	EXPECT_FALSE(mesh->dirty);
	EXPECT_TRUE(glIsVertexArray(mesh->vaoId));
	EXPECT_TRUE(glIsBuffer(mesh->vboId));
	EXPECT_TRUE(glIsBuffer(mesh->iboId));
	EXPECT_EQ(bufferSize(mesh->vboId), 0);
	EXPECT_EQ(bufferSize(mesh->iboId), 0);
	EXPECT_EQ(mesh->polygonalDrawMode, static_cast<GLenum>(GL_QUADS));
	EXPECT_TRUE(mesh->autoRelease);

	// The element-array binding is part of vertex-array state, so binding the mesh's array shows
	// that its index buffer is recorded there.
	glBindVertexArray(mesh->vaoId);
	EXPECT_EQ(getInt(GL_ELEMENT_ARRAY_BUFFER_BINDING), static_cast<GLint>(mesh->iboId));
	glBindVertexArray(0);
}

TEST_F(MeshGLTest, UploadsTheFortyEightByteVerticesAndIndicesOnlyWhenDirty) {
	std::unique_ptr<TriMesh> mesh(makeTriangle(0.25f, 0.5f, 0.75f));
	// Any vertex setter marks the mesh dirty.
	mesh->setNormal(1, 0.f, 1.f, 0.f);
	EXPECT_TRUE(mesh->dirty);
	mesh->clean();
	EXPECT_FALSE(mesh->dirty);
	// 3 vertices of 48 bytes (12 floats each), and 3 indices of 4-byte GLuint.
	ASSERT_EQ(bufferSize(mesh->vboId), 3 * 48);
	ASSERT_EQ(bufferSize(mesh->iboId), 3 * 4);
	EXPECT_EQ(bufferContents<GLuint>(mesh->iboId), (std::vector<GLuint>{0, 1, 2}));

	// The second vertex, field by field at its byte offsets: position 0, colour 12, normal 28, uv 40.
	std::vector<float> floats = bufferContents<float>(mesh->vboId);
	// 12 floats per vertex, so the second vertex starts at float 12.
	const float* second = floats.data() + 12;
	EXPECT_EQ(std::vector<float>(second, second + 12),
	          (std::vector<float>{3.f, -1.f, 0.f, 0.25f, 0.5f, 0.75f, 1.f, 0.f, 1.f, 0.f, 1.f, 0.f}));

	// Not dirty: a clean must not upload, so a marker written behind the mesh's back survives.
	float marker = 42.f;
	glBindBuffer(GL_ARRAY_BUFFER, mesh->vboId);
	// Overwrites the first float, the first vertex's x, directly in GL.
	glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof marker, &marker);
	mesh->clean();
	EXPECT_EQ(bufferContents<float>(mesh->vboId)[0], 42.f);

	// setUV marks the mesh dirty, so clean re-uploads every vertex. Float 0 returns to x = -1,
	// over the marker, and float 10 (byte 40), the first vertex's u, becomes 0.5.
	mesh->setUV(0, 0.5f, 0.5f);
	mesh->clean();
	EXPECT_EQ(bufferContents<float>(mesh->vboId)[0], -1.f);
	EXPECT_EQ(bufferContents<float>(mesh->vboId)[10], 0.5f);
}

TEST_F(MeshGLTest, AfterUnloadADrawLoadsAndUploadsAgain) {
	std::unique_ptr<TriMesh> mesh(makeTriangle(1.f, 0.f, 0.f));
	// After unload the ids are 0 and the mesh is dirty, so render must recreate and upload before
	// drawing, with no warning.
	mesh->unload();
	EXPECT_FALSE(mesh->loaded);
	EXPECT_EQ(mesh->vaoId, 0u);
	EXPECT_EQ(mesh->vboId, 0u);
	EXPECT_EQ(mesh->iboId, 0u);
	EXPECT_TRUE(mesh->dirty);

	LogCapture log;
	mesh->render(&stack, &options);
	EXPECT_TRUE(log.entries.empty());
	EXPECT_TRUE(mesh->loaded);
	EXPECT_FALSE(mesh->dirty);
	EXPECT_TRUE(glIsVertexArray(mesh->vaoId));
	EXPECT_EQ(bufferSize(mesh->vboId), 3 * 48);
	EXPECT_EQ(bufferSize(mesh->iboId), 3 * 4);
}

TEST_F(MeshGLTest, DrawsThroughTheRenderOptionsShaderAndRecordsWhatItBound) {
	std::unique_ptr<TriMesh> mesh(makeTriangle(1.f, 0.f, 0.f));
	mesh->configureDefaultVertexAttributes(shader);
	glClearColor(0.f, 0.f, 0.f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT);

	GLuint query = 0;
	glGenQueries(1, &query);
	// The query counts primitives drawn; one triangle is expected.
	glBeginQuery(GL_PRIMITIVES_GENERATED, query);
	mesh->render(&stack, &options);
	glEndQuery(GL_PRIMITIVES_GENERATED);
	GLuint primitives = 0;
	glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
	glDeleteQueries(1, &query);

	EXPECT_EQ(primitives, 1u);
	// (10,10) lies inside the triangle, and its vertices are red.
	EXPECT_EQ(readPixel(10, 10), (Pixel{255, 0, 0}));
	EXPECT_EQ(shader->cleans, 1);
	EXPECT_EQ(shader->lastRenderable, static_cast<NodeRenderable*>(mesh.get()));
	// The mesh records in the options the vertex array and program it bound, and the program stays
	// current after the draw.
	EXPECT_EQ(options.boundVao, mesh->vaoId);
	EXPECT_EQ(options.boundProgram, static_cast<unsigned>(shader->programId));
	EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), shader->programId);
}

TEST_F(MeshGLTest, AMeshWithNoIndicesDrawsNothingAndSaysNothing) {
	std::unique_ptr<TriMesh> mesh(new TriMesh(false));
	LogCapture log;
	// With no vertices the shader's clean still runs once, but nothing is logged.
	mesh->render(&stack, &options);
	EXPECT_TRUE(log.entries.empty());
	EXPECT_EQ(shader->cleans, 1);
}

TEST_F(MeshGLTest, AHiddenMeshDoesNothing) {
	std::unique_ptr<TriMesh> mesh(makeTriangle(1.f, 0.f, 0.f));
	// A hidden mesh returns before cleaning its shader or uploading, so it stays dirty.
	mesh->setVisible(false);
	mesh->render(&stack, &options);
	EXPECT_EQ(shader->cleans, 0);
	EXPECT_TRUE(mesh->dirty);
}

TEST_F(MeshGLTest, PointsTheShaderAttributesIntoTheVertexBuffer) {
	std::unique_ptr<QuadMesh> mesh(MeshFactory::getPlaneMesh(1.f, 1.f));
	mesh->configureDefaultVertexAttributes(shader);
	// Per attribute: the location, the component count, and the byte offset into the 48-byte
	// vertex (position 3 floats at 0, colour 4 at 12, normal 3 at 28, uv 2 at 40).
	struct Row {
		const char* name;
		GLint location;
		GLint components;
		uintptr_t offset;
	} rows[] = {
	    {"aVertexPosition", shader->aVertexPosition, 3, 0},
	    {"aVertexColor", shader->aVertexColor, 4, 12},
	    {"aVertexNormals", shader->aVertexNormals, 3, 28},
	    {"aVertexUVs", shader->aVertexUVs, 2, 40},
	};
	// Pointer state belongs to the vertex array, so the mesh's array is bound for the queries.
	glBindVertexArray(mesh->vaoId);
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		ASSERT_NE(row.location, -1);
		GLuint l = static_cast<GLuint>(row.location);
		GLint enabled = 0, size = 0, stride = 0, type = 0, normalised = 1, buffer = 0;
		void* pointer = nullptr;
		glGetVertexAttribiv(l, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
		glGetVertexAttribiv(l, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
		glGetVertexAttribiv(l, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
		glGetVertexAttribiv(l, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
		glGetVertexAttribiv(l, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalised);
		glGetVertexAttribiv(l, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
		// For a buffer-backed attribute, the pointer query returns the byte offset within the
		// buffer.
		glGetVertexAttribPointerv(l, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
		EXPECT_EQ(enabled, GL_TRUE);
		EXPECT_EQ(size, row.components);
		EXPECT_EQ(stride, 48);
		EXPECT_EQ(type, GL_FLOAT);
		EXPECT_EQ(normalised, GL_FALSE);
		EXPECT_EQ(buffer, static_cast<GLint>(mesh->vboId));
		EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), row.offset);
	}
	glBindVertexArray(0);

	// An attribute the shader lacks is skipped, not pointed at location -1.
	configureVertexAttribute(-1, 3, 0, mesh->vaoId, mesh->vboId, 48);
}

// Callers may rely on the vertex array bound before these calls staying bound; load also keeps
// both buffer bindings.
TEST_F(MeshGLTest, LoadCleanRenderAndAttributeSetUpRestoreTheBindingsTheyFound) {
	// Each row runs one call while a foreign vertex array and two foreign buffers are bound.
	// Afterwards the foreign array and its element buffer must still be bound. The array-buffer
	// binding is checked only for load, since the other calls may leave it changed.
	struct Row {
		const char* name;
		bool keepsBufferBindings;
		std::function<void(TriMesh*)> call;
	} rows[] = {
	    {"load", true, [](TriMesh* m) { m->unload(), m->load(); }},
	    {"clean", false, [](TriMesh* m) { m->setUV(0, 1.f, 1.f), m->clean(); }},
	    {"render", false, [this](TriMesh* m) { m->render(&stack, &options); }},
	    {"configureVertexAttribute", false,
	     [this](TriMesh* m) { configureVertexAttribute(shader->aVertexUVs, 2, 40, m->vaoId, m->vboId, 48); }},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		// Each row gets a fresh mesh with attributes set up, so render has something to draw.
		std::unique_ptr<TriMesh> mesh(makeTriangle(1.f, 1.f, 1.f));
		mesh->configureDefaultVertexAttributes(shader);
		GLuint vao = 0, buffers[2] = {};
		glGenVertexArrays(1, &vao);
		glGenBuffers(2, buffers);
		glBindVertexArray(vao);
		// Binding the element buffer while vao is bound stores it in vao. A call that bound
		// another index buffer without switching arrays would show in the check below.
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
		glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);

		row.call(mesh.get());

		EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(vao));
		EXPECT_EQ(getInt(GL_ELEMENT_ARRAY_BUFFER_BINDING), static_cast<GLint>(buffers[1]));
		if (row.keepsBufferBindings) {
			EXPECT_EQ(getInt(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(buffers[0]));
		}
		glBindVertexArray(0);
		glDeleteVertexArrays(1, &vao);
		glDeleteBuffers(2, buffers);
	}
}

TEST_F(MeshGLTest, RefusesToDrawWithoutAShaderOrWithGLObjectsDeletedBehindItsBack) {
	const std::string noShader = "Mesh has no shader";
	const std::string vao = "Mesh VAO is invalid", vbo = "Mesh VBO is invalid", ibo = "Mesh IBO is invalid";
	struct Row {
		const char* name;
		std::vector<std::string> warnings;
		// Each row spoils one thing before the draw: the options' shader, or one or more of the
		// mesh's GL objects, deleted behind its back.
		std::function<void(TriMesh*, RenderOptions*)> spoil;
	} rows[] = {
	    {"no shader", {noShader}, [](TriMesh*, RenderOptions* o) { o->shader = nullptr; }},
	    {"vertex array gone", {vao}, [](TriMesh* m, RenderOptions*) { glDeleteVertexArrays(1, &m->vaoId); }},
	    {"vertex buffer gone", {vbo}, [](TriMesh* m, RenderOptions*) { glDeleteBuffers(1, &m->vboId); }},
	    {"index buffer gone", {ibo}, [](TriMesh* m, RenderOptions*) { glDeleteBuffers(1, &m->iboId); }},
	    // Every missing object is named, not only the first one found.
	    {"all three gone",
	     {vao, vbo, ibo},
	     [](TriMesh* m, RenderOptions*) {
		     glDeleteVertexArrays(1, &m->vaoId);
		     glDeleteBuffers(1, &m->vboId);
		     glDeleteBuffers(1, &m->iboId);
	     }},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		// A raw pointer, because its deletion is checked for warnings too.
		TriMesh* mesh = makeTriangle(1.f, 1.f, 1.f);
		// Uploads before spoiling, so the draw has nothing left to upload.
		mesh->clean();
		RenderOptions fresh;
		fresh.shader = shader;
		row.spoil(mesh, &fresh);
		// A foreign array and no program. After a refused draw both must still be in place, the
		// options must record nothing bound, and the shader must not be cleaned.
		GLuint callerVao = 0;
		glGenVertexArrays(1, &callerVao);
		glBindVertexArray(callerVao);
		glUseProgram(0);
		int cleansBefore = shader->cleans;

		LogCapture log;
		mesh->render(&stack, &fresh);
		EXPECT_EQ(log.texts(Log::Level::Warning), row.warnings);
		EXPECT_EQ(shader->cleans, cleansBefore);
		EXPECT_EQ(fresh.boundVao, 0u);
		EXPECT_EQ(fresh.boundProgram, 0u);
		EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(callerVao));
		EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);

		glBindVertexArray(0);
		glDeleteVertexArrays(1, &callerVao);
		log.clear();
		delete mesh;
		// Deleting a mesh whose objects are gone logs the same warnings again. In the no-shader
		// row its objects are intact, and deletion logs nothing.
		if (row.warnings.front() != noShader) {
			// Destroying it reports the same objects and deletes nothing.
			EXPECT_EQ(log.texts(Log::Level::Warning), row.warnings);
		} else {
			EXPECT_TRUE(log.entries.empty());
		}
	}
}

TEST_F(MeshGLTest, CountsLoadsAndReleasesItsTexturesAndSetsSamplingOnTheLastBound) {
	ProgrammaticTexture* first = makeTexture(1, 1, {255, 0, 0, 255});
	ProgrammaticTexture* second = makeTexture(1, 1, {0, 255, 0, 255});
	first->incrementReferenceCount();
	second->incrementReferenceCount();
	// Both are unloaded, so the test can show that adding a texture does not load it but loading
	// the mesh does.
	first->unload();
	second->unload();

	TriMesh* mesh = makeTriangle(1.f, 1.f, 1.f);
	mesh->addTexture(first);
	mesh->addTexture(second);
	// 1 held by the test plus 1 by the mesh.
	EXPECT_EQ(first->referenceCount, 2);
	EXPECT_FALSE(first->loaded) << "adding does not load";
	// Reloading the mesh loads each of its textures.
	mesh->unload();
	mesh->load();
	EXPECT_TRUE(first->loaded);
	EXPECT_TRUE(second->loaded);

	// Sampling settings on the mesh, applied when it draws.
	mesh->uvEdgeMode = GL_CLAMP_TO_EDGE;
	mesh->scaleModeMag = GL_NEAREST;
	mesh->scaleModeMin = GL_NEAREST;
	mesh->configureDefaultVertexAttributes(shader);
	mesh->render(&stack, &options);

	auto parameter = [](Texture* t, GLenum name) {
		glBindTexture(GL_TEXTURE_2D, t->textureId);
		GLint value = 0;
		glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
		return value;
	};
	// second was bound last (unit 1, by ProbeShader), and only it gets the mesh's settings.
	EXPECT_EQ(parameter(second, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
	EXPECT_EQ(parameter(second, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
	EXPECT_EQ(parameter(second, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
	EXPECT_EQ(parameter(second, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
	// The first texture keeps GL's defaults: only the one bound last is set.
	EXPECT_EQ(parameter(first, GL_TEXTURE_WRAP_S), GL_REPEAT);
	EXPECT_EQ(parameter(first, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_LINEAR);

	// Unloading the mesh unloads its textures as well.
	mesh->unload();
	EXPECT_FALSE(first->loaded);
	EXPECT_FALSE(second->loaded);

	{
		LogCapture log;
		// Index 2 is past the end of a two-texture list: warned about and ignored.
		mesh->removeTextureAt(2);
		EXPECT_TRUE(log.hasWarning("Mesh has no texture 2 to remove (it has 2)"));
	}
	// Removing drops the mesh's count on first: 2 to 1.
	mesh->removeTextureAt(0);
	EXPECT_EQ(first->referenceCount, 1);
	ASSERT_EQ(mesh->textures.size(), 1u);
	EXPECT_EQ(mesh->textures[0], second);

	// Deleting the mesh releases the remaining texture, 2 to 1.
	delete mesh;
	EXPECT_EQ(second->referenceCount, 1);
	first->release();
	second->release();
}

TEST_F(MeshGLTest, DestroyingAMeshWhoseVertexArrayWentReleasesNoTexture) {
	ProgrammaticTexture* texture = makeTexture(1, 1, {255, 0, 0, 255});
	texture->incrementReferenceCount();
	TriMesh* mesh = makeTriangle(1.f, 1.f, 1.f);
	mesh->addTexture(texture);
	// With its vertex array gone, the mesh warns on destruction and releases none of its textures.
	glDeleteVertexArrays(1, &mesh->vaoId);
	LogCapture log;
	delete mesh;
	EXPECT_TRUE(log.hasWarning("Mesh VAO is invalid"));
	// The mesh's count is still on the texture. The test sets it to 1 by hand so the release below
	// balances only the test's own count.
	EXPECT_EQ(texture->referenceCount, 2);
	texture->referenceCount = 1;
	texture->release();
}

TEST_F(MeshGLTest, AMeshUnloadedOrDeletedInAPassWhileItsVertexArrayIsBoundLeavesTheRecordNamingNoDeadArray) {
	// In the middle of a frame a mesh goes (unloaded, or deleted with its node) while its vertex
	// array is the one the state record takes as bound. GL binds 0 when it deletes a bound array;
	// a record left naming the dead array would have the next draw bind that name back.
	struct Row {
		const char* name;
		std::function<void(std::unique_ptr<TriMesh>&)> leave;
	} rows[] = {
	    {"unload", [](std::unique_ptr<TriMesh>& m) { m->unload(); }},
	    {"delete", [](std::unique_ptr<TriMesh>& m) { m.reset(); }},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		std::unique_ptr<TriMesh> going(makeTriangle(1.f, 0.f, 0.f));
		std::unique_ptr<TriMesh> staying(makeTriangle(0.f, 0.f, 1.f));
		going->configureDefaultVertexAttributes(shader);
		staying->configureDefaultVertexAttributes(shader);
		glClearColor(0.f, 0.f, 0.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT);
		{
			// The pass lasts until the end of this block.
			GLStateRecord::Pass pass;
			going->render(&stack, &options);
			const GLuint dead = going->vaoId;
			// Makes going's array the one the record takes as bound.
			GLStateRecord::bindVertexArray(dead);
			ASSERT_EQ(GLStateRecord::vertexArray(), dead);

			row.leave(going);
			// The array is really gone, GL has bound 0, and the record must now name 0 too.
			ASSERT_FALSE(glIsVertexArray(dead));
			EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING), 0);
			EXPECT_EQ(GLStateRecord::vertexArray(), 0u) << "the record still names the deleted array " << dead;

			// The next draw binds its own array, then puts back what it found bound: 0.
			staying->render(&stack, &options);
			EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
			EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING), 0);
		}
		// going drew red first, then staying drew blue over the same area, so blue remains.
		EXPECT_EQ(readPixel(10, 10), (Pixel{0, 0, 255}));
	}
}

TEST_F(MeshGLTest, SetNormalAndSetUVRefuseAVertexThatDoesNotExist) {
	std::unique_ptr<TriMesh> mesh(makeTriangle(1.f, 1.f, 1.f));
	// Uploads first, so dirty is false before the refused calls.
	mesh->clean();
	const std::vector<Vertex> before = mesh->vertices;
	struct Row {
		const char* warning;
		std::function<void(MeshInterface*)> call;
	} rows[] = {
	    {"Mesh has no vertex 3 to set a normal on (it has 3)", [](MeshInterface* m) { m->setNormal(3, 1, 0, 0); }},
	    {"Mesh has no vertex 4000000000 to set texture coordinates on (it has 3)",
	     [](MeshInterface* m) { m->setUV(4000000000u, 1, 1); }},
	};
	for (const Row& row : rows) {
		LogCapture log;
		row.call(mesh.get());
		EXPECT_EQ(log.texts(Log::Level::Warning), std::vector<std::string>{row.warning});
		// A refused call neither marks the mesh dirty nor changes any vertex byte.
		EXPECT_FALSE(mesh->dirty);
		EXPECT_EQ(std::memcmp(mesh->vertices.data(), before.data(), before.size() * sizeof(Vertex)), 0);
	}
}

TEST_F(MeshGLTest, SplittingQuadsGivesTwoTrianglesPerWholeQuad) {
	std::unique_ptr<QuadMesh> cube(MeshFactory::getCubeMesh(0.5f));
	// Builds triangles from the cube's quads, only reading the quad mesh.
	std::unique_ptr<TriMesh> tris(new TriMesh(cube.get()));
	EXPECT_FALSE(tris->autoRelease);
	EXPECT_EQ(tris->polygonalDrawMode, static_cast<GLenum>(GL_TRIANGLES));
	ASSERT_EQ(tris->vertices.size(), 36u);
	ASSERT_EQ(tris->indices.size(), 36u);
	EXPECT_EQ(cube->vertices.size(), 24u) << "the quad mesh is only read";
	// Each quad's corners 0,1,2 and 2,3,0 make two triangles. Triangle vertex i comes from quad
	// i/6, corner corners[i%6]: for i = 10, that is quad 1, corner 3, which is cube vertex 7.
	const unsigned corners[6] = {0, 1, 2, 2, 3, 0};
	for (unsigned i = 0; i < 36; ++i) {
		EXPECT_EQ(tris->indices[i], i);
		const Vertex& expected = cube->vertices[i / 6 * 4 + corners[i % 6]];
		EXPECT_EQ(std::memcmp(&tris->vertices[i], &expected, sizeof(Vertex)), 0) << "vertex " << i;
	}

	// A list that is not whole quads: the whole ones are split, the rest skipped with a word.
	struct Row {
		unsigned quadVertices;
		size_t triangleVertices;
	} rows[] = {{6, 6}, {3, 0}, {0, 0}, {9, 12}};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.quadVertices);
		std::unique_ptr<QuadMesh> odd(new QuadMesh());
		for (unsigned i = 0; i < row.quadVertices; ++i) {
			odd->pushVertex(Vertex(float(i), 0.f, 0.f));
		}
		LogCapture log;
		std::unique_ptr<TriMesh> split(new TriMesh(odd.get()));
		EXPECT_EQ(split->vertices.size(), row.triangleVertices);
		// A warning is logged only when the count is not a multiple of 4.
		EXPECT_EQ(log.count(Log::Level::Warning), row.quadVertices % 4 == 0 ? 0u : 1u);
		if (row.triangleVertices > 0) {
			// The last triangle vertex is corner 0 of the last whole quad, whose x equals its
			// index. For 9, that is 12/6*4 - 4 = 4.
			EXPECT_EQ(split->vertices.back().x, 0.f + float(row.triangleVertices / 6 * 4 - 4));
		}
	}
}

} // namespace
