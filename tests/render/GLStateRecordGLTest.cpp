// The record of the GL state the engine has set: inside a pass it skips a call that would set what
// is already set, outside a pass it makes every call, and whatever may have changed GL behind its
// back (another pass, forget, a deleted object, a new context) makes it ask or call again.

#include "render/GLStateRecord.h"
#include "render/RenderTestKit.h"

#include "support/GLCallCounter.h"
#include "support/GLEnvironment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using rendertest::getInt;

namespace {

// Two linked programs and two vertex arrays to switch between, and a record left outside any pass.
class GLStateRecordGLTest : public testing::Test {
public:
	std::unique_ptr<Shader> first{
	    rendertest::makeShader(rendertest::positionOnlyVertex(), rendertest::whiteFragment())};
	std::unique_ptr<Shader> second{
	    rendertest::makeShader(rendertest::positionOnlyVertex(), rendertest::whiteFragment())};
	GLuint arrays[2] = {0, 0};
	GLuint textures[2] = {0, 0};

	void SetUp() override {
		first->load();
		second->load();
		glGenVertexArrays(2, arrays);
		glGenTextures(2, textures);
	}
	void TearDown() override {
		while (GLStateRecord::inPass()) {
			GLStateRecord::endPass();
		}
		glUseProgram(0);
		glBindVertexArray(0);
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, 0);
		glDeleteVertexArrays(2, arrays);
		glDeleteTextures(2, textures);
		first->unload();
		second->unload();
		expectNoGLError("test end");
	}
	GLuint program(const std::unique_ptr<Shader>& shader) const { return static_cast<GLuint>(shader->programId); }
};

} // namespace

TEST_F(GLStateRecordGLTest, InsideAPassACallThatSetsWhatIsSetIsLeftOutAndOutsideEveryCallIsMade) {
	GLCallCounter calls;
	for (bool inPass : {false, true}) {
		SCOPED_TRACE(inPass ? "inside a pass" : "outside a pass");
		if (inPass) {
			GLStateRecord::beginPass();
		}
		calls.clear();
		for (int repeat = 0; repeat < 3; ++repeat) {
			GLStateRecord::useProgram(program(first));
			GLStateRecord::bindVertexArray(arrays[0]);
			GLStateRecord::activeTexture(2);
			GLStateRecord::bindTexture2D(textures[0]);
		}
		const int expected = inPass ? 1 : 3;
		EXPECT_EQ(calls["glUseProgram"], expected);
		EXPECT_EQ(calls["glBindVertexArray"], expected);
		EXPECT_EQ(calls["glActiveTexture"], expected);
		EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), GLint(program(first)));
		EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING), GLint(arrays[0]));
		EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GLint(GL_TEXTURE2));
		EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), GLint(textures[0]));
		GLuint bound = 0;
		EXPECT_EQ(GLStateRecord::boundTexture2D(bound), inPass) << "only a pass knows the binding";
		if (inPass) {
			EXPECT_EQ(bound, textures[0]);
			GLStateRecord::endPass();
		}
	}
}

// Each row changes GL behind the record's back (or tells it of a change), then asks for the state
// the record last set: the call must be made again, and GL must end up in that state.
TEST_F(GLStateRecordGLTest, WhateverMayHaveChangedGLMakesTheNextCallGoOut) {
	struct Row {
		const char* name;
		std::function<void(GLStateRecordGLTest&)> disturb;
	} rows[] = {
	    {"a new pass, after calls made between passes",
	     [](GLStateRecordGLTest& t) {
		     GLStateRecord::endPass();
		     glUseProgram(t.program(t.second));
		     glBindVertexArray(t.arrays[1]);
		     glActiveTexture(GL_TEXTURE5);
		     glBindTexture(GL_TEXTURE_2D, t.textures[1]);
		     GLStateRecord::beginPass();
	     }},
	    {"forget, after calls made in the middle of the pass",
	     [](GLStateRecordGLTest& t) {
		     glUseProgram(t.program(t.second));
		     glBindVertexArray(t.arrays[1]);
		     glActiveTexture(GL_TEXTURE5);
		     glBindTexture(GL_TEXTURE_2D, t.textures[1]);
		     GLStateRecord::forget();
	     }},
	    {"a new context",
	     [](GLStateRecordGLTest& t) {
		     glUseProgram(0);
		     glBindVertexArray(0);
		     glActiveTexture(GL_TEXTURE0);
		     glBindTexture(GL_TEXTURE_2D, 0);
		     GLStateRecord::newContext();
	     }},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		GLStateRecord::beginPass();
		GLStateRecord::useProgram(program(first));
		GLStateRecord::bindVertexArray(arrays[0]);
		GLStateRecord::activeTexture(2);
		GLStateRecord::bindTexture2D(textures[0]);
		row.disturb(*this);

		GLCallCounter calls;
		GLStateRecord::useProgram(program(first));
		GLStateRecord::bindVertexArray(arrays[0]);
		GLStateRecord::activeTexture(2);
		GLStateRecord::bindTexture2D(textures[0]);
		EXPECT_EQ(calls["glUseProgram"], 1);
		EXPECT_EQ(calls["glBindVertexArray"], 1);
		EXPECT_EQ(calls["glActiveTexture"], 1);
		EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), GLint(program(first)));
		EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING), GLint(arrays[0]));
		EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GLint(GL_TEXTURE2));
		EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), GLint(textures[0]));
		GLStateRecord::endPass();
	}
}

TEST_F(GLStateRecordGLTest, DeletedObjectsAreNoLongerTakenForBound) {
	GLStateRecord::beginPass();

	// A program reported deleted is no longer taken for the current one (GL may give its name to a
	// new program once it is not current any more).
	GLStateRecord::useProgram(program(first));
	GLStateRecord::programDeleted(program(first));
	{
		GLCallCounter calls;
		GLStateRecord::useProgram(program(first));
		EXPECT_EQ(calls["glUseProgram"], 1);
	}

	// A bound vertex array deleted: GL binds 0, and the record asks again.
	GLuint doomedArray = 0;
	glGenVertexArrays(1, &doomedArray);
	GLStateRecord::bindVertexArray(doomedArray);
	GLStateRecord::vertexArrayDeleted(doomedArray);
	glDeleteVertexArrays(1, &doomedArray);
	EXPECT_EQ(GLStateRecord::vertexArray(), 0u);

	// A bound texture deleted: GL binds 0, and a texture under the same name must be bound again.
	// The compatibility profile makes a texture of any name bound, so the name need not come back
	// from glGenTextures (Mesa hands out fresh names first).
	GLStateRecord::activeTexture(0);
	GLStateRecord::bindTexture2D(textures[1]);
	GLStateRecord::textureDeleted(textures[1]);
	glDeleteTextures(1, &textures[1]);
	ASSERT_EQ(getInt(GL_TEXTURE_BINDING_2D), 0);
	GLStateRecord::bindTexture2D(textures[1]);
	EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), GLint(textures[1]));
	GLuint bound = 0;
	ASSERT_TRUE(GLStateRecord::boundTexture2D(bound));
	EXPECT_EQ(bound, textures[1]);
	GLStateRecord::endPass();
}

TEST_F(GLStateRecordGLTest, PassesNestAndEveryEndForgets) {
	const unsigned epoch = GLStateRecord::epoch();
	GLStateRecord::beginPass();
	GLStateRecord::beginPass();
	GLStateRecord::useProgram(program(first));
	GLStateRecord::endPass();
	EXPECT_TRUE(GLStateRecord::inPass()) << "the outer pass is still open";
	{
		GLCallCounter calls;
		GLStateRecord::useProgram(program(first));
		EXPECT_EQ(calls["glUseProgram"], 1) << "the inner pass's end forgot what it set";
	}
	GLStateRecord::endPass();
	EXPECT_FALSE(GLStateRecord::inPass());
	EXPECT_GT(GLStateRecord::epoch(), epoch);

	const unsigned generation = GLStateRecord::contextGeneration();
	GLStateRecord::newContext();
	EXPECT_NE(GLStateRecord::contextGeneration(), generation);
}
