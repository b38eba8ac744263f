/*
 * Drives MeshEntity, and its Plane subclass, on a live GL context, checking how they count, load,
 * swap and restore shaders. The fixture compiles two shaders and takes one count on each, so
 * entities built in a test can add and drop counts without deleting them. TearDown unloads
 * whichever is loaded, releases both, then unbinds and checks for GL errors. ShaderProbe is hung
 * under an entity's childTransform to record which shader the options name while that subtree
 * draws. The tests cover reference counts across construction, setShader and deletion, refusal of
 * uncompiled shaders, the shader put back after render, reloading, and Plane's pivot and
 * background-shader rules.
 */
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/Plane.h"
#include "render/QuadMesh.h"
#include "render/RenderTestKit.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace rendertest;

namespace {

// Tells whether a pointer is still listed in Shader::liveShaders. Tests use it after a release to
// see that a shader was deleted, without dereferencing a pointer that may dangle.
bool isLive(Shader* shader) {
	return std::find(Shader::liveShaders.begin(), Shader::liveShaders.end(), shader) != Shader::liveShaders.end();
}

// Hangs in an entity's tree and notes the shader current when it is drawn.
class ShaderProbe : public NodeRenderable, public NodeChild {
public:
	// Counts render calls, so a test can tell the subtree drew exactly once, or not at all.
	int draws = 0;
	// The options' shader at the last draw; stays null if the probe never drew.
	Shader* seen = nullptr;
	void render(MatrixStack*, RenderOptions* options) override {
		++draws;
		seen = options->shader;
	}
};

class MeshEntityGLTest : public testing::Test {
protected:
	MatrixStack stack;
	RenderOptions options;
	// Compiled, counted by the fixture so that entities never delete them.
	Shader* shader = nullptr;
	Shader* other = nullptr;

	// Passing true to makeShader gives a compiled shader, while the refusal tests pass false. The
	// extra count taken here is why tests expect a count of 2 while an entity holds a shader and 1
	// once it lets go.
	void SetUp() override {
		shader = makeShader(positionOnlyVertex(), whiteFragment(), true);
		other = makeShader(allAttributesVertex(), colourFragment(), true);
		shader->incrementReferenceCount();
		other->incrementReferenceCount();
	}
	// Tests leave either shader loaded or unloaded, so only a loaded one is unloaded. Unbinding
	// the vertex array and program before the error check keeps one test's bindings out of the
	// next.
	void TearDown() override {
		for (Shader* s : {shader, other}) {
			if (s->loaded) {
				s->unload();
			}
			s->release();
		}
		glBindVertexArray(0);
		glUseProgram(0);
		expectNoGLError("test end");
	}

	// Enabled state belongs to the vertex array, so this binds the mesh's array, queries, then
	// rebinds the array it found, leaving the caller's binding unchanged. A negative location, as
	// a shader gives for an attribute it lacks, is reported as not enabled and never passed to GL.
	static bool attributeEnabled(MeshInterface* mesh, GLint location) {
		if (location < 0) {
			return false;
		}
		GLint previous = getInt(GL_VERTEX_ARRAY_BINDING);
		glBindVertexArray(mesh->vaoId);
		GLint enabled = 0;
		glGetVertexAttribiv(static_cast<GLuint>(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
		glBindVertexArray(static_cast<GLuint>(previous));
		return enabled == GL_TRUE;
	}
};

TEST_F(MeshEntityGLTest, BuildingLoadsMeshAndShaderAndCountsEachOnceUntilDeleted) {
	// Factory meshes start uncounted; the count taken on the next line lets this one outlive the
	// entity: 1 plus the entity's 1 gives 2 while built, back to 1 after the delete.
	QuadMesh* mesh = MeshFactory::getPlaneMesh(0.5f, 0.5f);
	mesh->incrementReferenceCount();
	MeshEntity* entity = new MeshEntity(mesh, shader, true);
	EXPECT_EQ(mesh->referenceCount, 2);
	EXPECT_EQ(shader->referenceCount, 2);
	EXPECT_EQ(entity->shader, shader);
	EXPECT_TRUE(entity->loaded);
	EXPECT_TRUE(shader->loaded);
	EXPECT_TRUE(attributeEnabled(mesh, shader->aVertexPosition));
	ASSERT_NE(entity->meshTransform, nullptr);
	EXPECT_TRUE(entity->childTransform->hasChild(entity->meshTransform));
	EXPECT_TRUE(entity->meshTransform->hasChild(mesh));
	EXPECT_NE(entity->shadable, nullptr);
	EXPECT_TRUE(entity->typeFlags & Node::TypeShadable);

	// Deleting the entity drops its count on mesh and shader and detaches the mesh from
	// meshTransform, so its parents list is empty afterwards.
	delete entity;
	EXPECT_EQ(mesh->referenceCount, 1);
	EXPECT_EQ(shader->referenceCount, 1);
	EXPECT_TRUE(mesh->parents.empty());
	mesh->release();
}

TEST_F(MeshEntityGLTest, ItsShaderIsCurrentWhileItsSubtreeDrawsAndThePreviousOneAfter) {
	// Three cases: no shader in the options, another shader in the options, and another shader as
	// overrideShader. The override wins over the entity's own shader, and in every case the
	// options' shader is back to its earlier value after render.
	struct Row {
		const char* name;
		Shader* before;
		bool withOverride;
	} rows[] = {{"nothing before", nullptr, false}, {"another before", other, false}, {"override", other, true}};
	// Loaded up front because the override row draws with it.
	other->load();
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		// The mesh goes in uncounted, so the entity's count is the only one on it.
		MeshEntity entity(MeshFactory::getPlaneMesh(1.f, 1.f), shader, true);
		ShaderProbe* probe = new ShaderProbe();
		entity.childTransform->addChild(probe, false);
		RenderOptions o;
		o.shader = row.before;
		o.overrideShader = row.withOverride ? other : nullptr;
		// Any log entry, such as a missing-shader warning, would show the draw did not go through
		// cleanly.
		LogCapture log;
		entity.render(&stack, &o);
		EXPECT_EQ(probe->draws, 1);
		EXPECT_EQ(probe->seen, row.withOverride ? other : shader);
		EXPECT_EQ(o.shader, row.before);
		EXPECT_TRUE(log.entries.empty());
	}
}

TEST_F(MeshEntityGLTest, AHiddenEntityLeavesTheOptionsAloneAndDrawsNothing) {
	MeshEntity entity(MeshFactory::getPlaneMesh(1.f, 1.f), shader, true);
	ShaderProbe* probe = new ShaderProbe();
	entity.childTransform->addChild(probe, false);
	// A hidden entity returns before touching the options: the shader stays other and no vertex
	// array is recorded as bound.
	entity.setVisible(false);
	options.shader = other;
	entity.render(&stack, &options);
	EXPECT_EQ(probe->draws, 0);
	EXPECT_EQ(options.shader, other);
	EXPECT_EQ(options.boundVao, 0u);
}

TEST_F(MeshEntityGLTest, SetShaderCountsOnlyANewShaderAndReleasesOnNull) {
	MeshEntity entity(MeshFactory::getPlaneMesh(1.f, 1.f), shader, true);
	// Setting the shader it already holds adds no count: 1 for the fixture plus 1 for the entity
	// stays 2.
	entity.setShader(shader, true);
	EXPECT_EQ(shader->referenceCount, 2);

	// Switching releases the old shader, 2 to 1, and counts the new one, 1 to 2.
	entity.setShader(other, false);
	EXPECT_EQ(shader->referenceCount, 1);
	EXPECT_EQ(other->referenceCount, 2);

	// The entity is the last holder of an auto-released shader: letting go deletes it.
	Shader* own = makeShader(positionOnlyVertex(), whiteFragment(), true);
	// own starts at 0, so after this the entity's count is its only one.
	entity.setShader(own, false);
	EXPECT_EQ(other->referenceCount, 1);
	EXPECT_EQ(own->referenceCount, 1);
	// Setting null releases own from 1 to 0, which the test expects to delete it; liveShaders is
	// checked rather than the pointer.
	entity.setShader(nullptr, true);
	EXPECT_EQ(entity.shader, nullptr);
	EXPECT_FALSE(isLive(own));
}

TEST_F(MeshEntityGLTest, AShaderNeverCompiledIsRefusedAndChangesNothing) {
	// With false the shader is built but not compiled; the count taken on the next line keeps it
	// alive after the refusal.
	Shader* fromFiles = makeShader(positionOnlyVertex(), whiteFragment(), false);
	fromFiles->incrementReferenceCount();
	MeshEntity entity(MeshFactory::getPlaneMesh(1.f, 1.f), shader, true);
	// The refusal is thrown as a C string; reaching the next line would mean setShader accepted
	// the shader.
	try {
		entity.setShader(fromFiles, true);
		ADD_FAILURE() << "no exception";
	} catch (const char* text) {
		EXPECT_STREQ(text, "shader not compiled; cannot setShader");
	}
	// After the throw the entity keeps its first shader, whose count is unchanged, and the refused
	// shader has gained no count and is still unloaded.
	EXPECT_EQ(entity.shader, shader);
	EXPECT_EQ(shader->referenceCount, 2);
	EXPECT_EQ(fromFiles->referenceCount, 1);
	EXPECT_FALSE(fromFiles->loaded);
	fromFiles->release();
}

TEST_F(MeshEntityGLTest, ARefusedShaderAtConstructionLeavesTheMeshWithTheCaller) {
	Shader* fromFiles = makeShader(positionOnlyVertex(), whiteFragment(), false);
	fromFiles->incrementReferenceCount();
	// A fresh, uncounted auto-release mesh: any release would delete it.
	QuadMesh* mesh = MeshFactory::getPlaneMesh(1.f, 1.f);
	// Construction throws before the entity counts or parents the mesh, so the caller still owns
	// it, with count 0 and a live vertex array.
	EXPECT_THROW(MeshEntity(mesh, fromFiles, true), const char*);
	EXPECT_EQ(mesh->referenceCount, 0);
	EXPECT_TRUE(mesh->parents.empty());
	EXPECT_TRUE(glIsVertexArray(mesh->vaoId)) << "the mesh is still alive and loaded";
	EXPECT_EQ(fromFiles->referenceCount, 1);
	// Deleted directly, since nothing ever counted it.
	delete mesh;
	fromFiles->release();
}

TEST_F(MeshEntityGLTest, ANewShaderOnALoadedEntityIsLoadedAndSetUpOnTheMesh) {
	MeshEntity entity(MeshFactory::getPlaneMesh(1.f, 1.f), shader, true);
	ASSERT_TRUE(entity.loaded);
	// Not yet loaded, so the switch itself has to load it.
	ASSERT_FALSE(other->loaded);
	entity.setShader(other, true);
	EXPECT_TRUE(other->loaded);
	// A location of -1 would make attributeEnabled return false and fail the next checks for the
	// wrong reason.
	ASSERT_NE(other->aVertexColor, -1);
	EXPECT_TRUE(attributeEnabled(entity.mesh, other->aVertexColor));
	EXPECT_TRUE(attributeEnabled(entity.mesh, other->aVertexUVs));

	// And it draws through it: the plane's white vertex colour reaches the pixels.
	glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
	glClearColor(0.f, 0.f, 0.f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT);
	LogCapture log;
	entity.render(&stack, &options);
	EXPECT_TRUE(log.entries.empty());
	// The colour shader draws vertex colour, and factory planes give every vertex colour
	// (1,1,1,1), so on the black clear the pixel reads 255 in each channel.
	EXPECT_EQ(readPixel(128, 128), (Pixel{255, 255, 255}));
}

TEST_F(MeshEntityGLTest, UnloadAndLoadGiveTheMeshNewObjectsSetUpAgain) {
	MeshEntity entity(MeshFactory::getPlaneMesh(1.f, 1.f), other, true);
	// Unloading the entity also unloads its shader and the mesh's GL objects, so vaoId becomes 0.
	// load must recreate them and point the shader's attributes at the new vertex array again,
	// which attributeEnabled checks.
	entity.unload();
	EXPECT_FALSE(entity.loaded);
	EXPECT_FALSE(other->loaded);
	EXPECT_EQ(entity.mesh->vaoId, 0u);
	entity.load();
	EXPECT_TRUE(entity.loaded);
	EXPECT_TRUE(other->loaded);
	EXPECT_TRUE(attributeEnabled(entity.mesh, other->aVertexColor));
}

TEST_F(MeshEntityGLTest, WithoutAShaderTheMeshDrawsOnlyUnderAnOverride) {
	MeshEntity entity(MeshFactory::getPlaneMesh(1.f, 1.f), nullptr, true);
	EXPECT_EQ(entity.shader, nullptr);
	LogCapture log;
	entity.render(&stack, &options);
	// With no shader in the entity or the options, the draw only warns.
	EXPECT_TRUE(log.hasWarning("Mesh has no shader"));
	log.clear();
	shader->load();
	// The test points the mesh's attributes at the override shader by hand before drawing with it.
	entity.mesh->configureDefaultVertexAttributes(shader);
	options.overrideShader = shader;
	entity.render(&stack, &options);
	EXPECT_TRUE(log.entries.empty());
	// The override's program is the one recorded as bound.
	EXPECT_EQ(options.boundProgram, static_cast<unsigned>(shader->programId));
}

TEST_F(MeshEntityGLTest, PlanesPutTheirPivotAtTheOrigin) {
	// Plane vertices are the default corners minus the pivot. For size 1 the corner (-0.5, 0.5)
	// minus pivot (-0.5, -0.5) gives (0, 1), so the square spans 0..1. For size 2 with a zero
	// pivot it spans -1..1. Corners run top-left, top-right, bottom-right, bottom-left.
	struct Row {
		float size;
		glm::vec3 pivot;
		glm::vec3 corners[4];
	} rows[] = {
	    {1.f, {-0.5f, -0.5f, 0.f}, {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}},
	    {2.f, {0.f, 0.f, 0.f}, {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}},
	};
	const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.size);
		Plane plane(row.size, row.pivot);
		EXPECT_STREQ(plane.getTypeName(), "Plane");
		// The vertices are set but not yet uploaded.
		EXPECT_TRUE(plane.mesh->dirty);
		ASSERT_EQ(plane.mesh->vertices.size(), 4u);
		for (int i = 0; i < 4; ++i) {
			const Vertex& v = plane.mesh->vertices[i];
			EXPECT_EQ(glm::vec3(v.x, v.y, v.z), row.corners[i]) << "vertex " << i;
			EXPECT_EQ(glm::vec2(v.u, v.v), uvs[i]) << "vertex " << i;
			EXPECT_EQ(glm::vec3(v.nx, v.ny, v.nz), glm::vec3(0, 0, 1)) << "vertex " << i;
		}
	}
}

TEST_F(MeshEntityGLTest, APlaneTakesTheBackgroundShaderOnceItExists) {
	// backgroundShader is static and shared. The test needs it null on entry and sets it back to
	// null right after building late, so later tests see null again.
	ASSERT_EQ(Plane::backgroundShader, nullptr);
	Plane early(1.f, glm::vec3(0.f));
	// A plane built while it is null has no shader and is not loaded; a later setShader loads it.
	EXPECT_EQ(early.shader, nullptr);
	EXPECT_FALSE(early.loaded);
	early.setShader(shader, true);
	EXPECT_TRUE(early.loaded);

	Plane::backgroundShader = other;
	Plane late(1.f, glm::vec3(0.f));
	Plane::backgroundShader = nullptr;
	EXPECT_EQ(late.shader, other);
	EXPECT_TRUE(late.loaded);
	// The fixture's count plus late's count.
	EXPECT_EQ(other->referenceCount, 2);
}

} // namespace
