/*
 * Tests the render surface, a full-clip-space textured quad drawn with a given shader, on a live
 * GL context. The fixture writes the shader sources to files, builds the shader and a 2 x 2
 * texture, and holds its own reference on each so that a surface's release never drops either to
 * zero; each test then builds a surface through makeSurface. The checks cover the uploaded
 * buffers, where pixels land, the GL state left behind by render, mipmap generation, redrawing
 * after unload, a missing shader and deleted GL objects. TearDown restores the viewport, texture
 * unit 0 and the default program, then asserts there is no GL error.
 */
#include "render/RenderSurface.h"
#include "render/RenderTestKit.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace rendertest;

namespace {

class RenderSurfaceGLTest : public testing::Test {
protected:
	Shader* shader = nullptr;
	ProgrammaticTexture* texture = nullptr;

	void SetUp() override {
		// The surface's shader comes from files named by a base path.
		std::ofstream("surface.vert") << texturedVertex();
		std::ofstream("surface.frag") << texturedFragment();
		shader = new Shader("surface", false, true);
		shader->incrementReferenceCount();
		// 2 x 2, first row at the bottom: red, green / blue, white.
		texture = makeTexture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
		texture->incrementReferenceCount();
		// Reset for every test because some tests narrow the viewport.
		glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		glClearColor(0.f, 0.f, 0.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	void TearDown() override {
		texture->release();
		shader->release();
		glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		glActiveTexture(GL_TEXTURE0);
		glUseProgram(0);
		expectNoGLError("test end");
	}

	std::unique_ptr<RenderSurface> makeSurface() {
		auto surface = std::make_unique<RenderSurface>(shader);
		// Nearest filtering makes each screen pixel exactly one texel, so the colour probes
		// compare exact values with no blending at the texel boundaries.
		surface->scaleModeMag = GL_NEAREST;
		surface->scaleModeMin = GL_NEAREST;
		return surface;
	}
};

TEST_F(RenderSurfaceGLTest, IsABuiltClipSpaceQuadSetUpForItsLoadedShader) {
	auto surface = makeSurface();
	EXPECT_TRUE(surface->loaded);
	EXPECT_TRUE(shader->loaded);
	// One reference from the fixture and one from the surface.
	EXPECT_EQ(shader->referenceCount, 2);
	EXPECT_EQ(surface->shader, shader);
	EXPECT_EQ(surface->polygonalDrawMode, static_cast<GLenum>(GL_QUADS));
	surface->clean();
	EXPECT_EQ(bufferContents<GLuint>(surface->iboId), (std::vector<GLuint>{0, 1, 2, 3}));
	std::vector<float> floats = bufferContents<float>(surface->vboId);
	ASSERT_EQ(floats.size(), 4u * 12u);
	// Each row is x, y, z, u, v. The full vertex is position, opaque white colour, normal (0, 0,
	// 1), uv. Top left (-1, 1) gets v = 1, the top row of the texture, so the image comes out
	// right way up.
	const float expected[4][5] = {{-1, 1, 0, 0, 1}, {1, 1, 0, 1, 1}, {1, -1, 0, 1, 0}, {-1, -1, 0, 0, 0}};
	for (int i = 0; i < 4; ++i) {
		const float* v = floats.data() + 12 * i;
		EXPECT_EQ(std::vector<float>(v, v + 12), (std::vector<float>{expected[i][0], expected[i][1], expected[i][2], 1,
		                                                             1, 1, 1, 0, 0, 1, expected[i][3], expected[i][4]}))
		    << "vertex " << i;
	}

	// The enabled flag is per-VAO state, so the surface's VAO has to be bound before the query.
	glBindVertexArray(surface->vaoId);
	GLint enabled = 0;
	glGetVertexAttribiv(static_cast<GLuint>(shader->aVertexUVs), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
	EXPECT_EQ(enabled, GL_TRUE);
	glBindVertexArray(0);

	// Destroying the surface drops its reference and also unloads the shader, even though the
	// fixture still holds one.
	surface.reset();
	EXPECT_EQ(shader->referenceCount, 1);
	EXPECT_FALSE(shader->loaded) << "the surface unloads its shader as it goes";
}

TEST_F(RenderSurfaceGLTest, FillsExactlyTheViewportTheRightWayUp) {
	auto surface = makeSurface();
	// A centred square viewport in the 256 x 256 window.
	glViewport(64, 64, 128, 128);
	LogCapture log;
	surface->render(texture->textureId);
	// A successful draw logs nothing at all, not even a warning.
	EXPECT_TRUE(log.entries.empty());

	struct Probe {
		int x, y;
		Pixel expected;
	} probes[] = {
	    {64, 64, {255, 0, 0}},       {127, 127, {255, 0, 0}},     // bottom left: the first texel
	    {191, 64, {0, 255, 0}},      {128, 127, {0, 255, 0}},     // bottom right
	    {64, 191, {0, 0, 255}},      {127, 128, {0, 0, 255}},     // top left
	    {191, 191, {255, 255, 255}}, {128, 128, {255, 255, 255}}, // top right
	    {63, 100, {0, 0, 0}},        {192, 100, {0, 0, 0}},       // just outside left and right
	    {100, 63, {0, 0, 0}},        {100, 192, {0, 0, 0}},       // just outside below and above
	};
	for (const Probe& p : probes) {
		EXPECT_EQ(readPixel(p.x, p.y), p.expected) << "at " << p.x << ", " << p.y;
	}
}

TEST_F(RenderSurfaceGLTest, LeavesBlendingOnTheDepthTestAsItWasAndItsTextureOnUnitZero) {
	auto surface = makeSurface();
	for (bool depthBefore : {false, true}) {
		SCOPED_TRACE(depthBefore ? "depth test on" : "depth test off");
		glDisable(GL_BLEND);
		depthBefore ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
		// A non-default texture unit and a bound VAO, so the checks below show render resetting
		// them rather than finding them already in that state.
		glActiveTexture(GL_TEXTURE3);
		GLuint vao = 0;
		glGenVertexArrays(1, &vao);
		glBindVertexArray(vao);

		surface->render(texture->textureId);

		EXPECT_TRUE(glIsEnabled(GL_BLEND));
		EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, depthBefore);
		EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING), 0);
		EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
		EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture->textureId));
		EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), shader->programId);
		glDeleteVertexArrays(1, &vao);
	}
	// render leaves blending on, so it is switched off here to keep later tests unaffected.
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_BLEND);
}

TEST_F(RenderSurfaceGLTest, RegeneratesMipmapsOnlyForAMipmappedMinificationFilter) {
	// Level 1 of a 2 x 2 texture is 1 wide once mipmaps exist, and 0 wide while that level is
	// undefined.
	auto mipmapLevelWidth = [this]() {
		glBindTexture(GL_TEXTURE_2D, texture->textureId);
		GLint width = 0;
		glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
		return width;
	};
	auto surface = makeSurface();
	surface->render(texture->textureId);
	EXPECT_EQ(mipmapLevelWidth(), 0);

	surface->scaleModeMin = GL_LINEAR_MIPMAP_LINEAR;
	surface->render(texture->textureId);
	EXPECT_EQ(mipmapLevelWidth(), 1);
	glDisable(GL_BLEND);
}

TEST_F(RenderSurfaceGLTest, DrawsAgainAfterUnload) {
	auto surface = makeSurface();
	// Unloading the surface also unloads its shader and clears the VAO name.
	surface->unload();
	EXPECT_FALSE(surface->loaded);
	EXPECT_FALSE(shader->loaded);
	EXPECT_EQ(surface->vaoId, 0u);

	// render reloads both before drawing; in the full 256 x 256 viewport, bottom left is red and
	// top right is white.
	surface->render(texture->textureId);
	EXPECT_TRUE(surface->loaded);
	EXPECT_TRUE(shader->loaded);
	EXPECT_EQ(readPixel(10, 10), (Pixel{255, 0, 0}));
	EXPECT_EQ(readPixel(250, 250), (Pixel{255, 255, 255}));
	glDisable(GL_BLEND);
}

TEST_F(RenderSurfaceGLTest, WithoutAShaderItWarnsAndDrawsNothing) {
	// Even without a shader, the surface builds its GL objects, and load and unload keep working.
	auto surface = std::make_unique<RenderSurface>(nullptr);
	EXPECT_TRUE(surface->loaded);
	LogCapture log;
	surface->render(texture->textureId);
	EXPECT_EQ(log.texts(Log::Level::Warning), std::vector<std::string>{"Render surface has no shader"});
	// The centre pixel stays the clear colour, so nothing was drawn.
	EXPECT_EQ(readPixel(128, 128), (Pixel{0, 0, 0}));
	surface->unload();
	surface->load();
	EXPECT_TRUE(glIsVertexArray(surface->vaoId));
}

TEST_F(RenderSurfaceGLTest, WarnsAboutGLObjectsDeletedBehindItsBack) {
	const struct {
		const char* name;
		bool vertexArray, vertexBuffer, indexBuffer;
		std::vector<std::string> warnings;
	} cases[] = {
	    {"vertex buffer gone", false, true, false, {"Mesh VBO is invalid"}},
	    {"all three gone", true, true, true, {"Mesh VAO is invalid", "Mesh VBO is invalid", "Mesh IBO is invalid"}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		auto surface = makeSurface();
		// Uploaded first: an upload would bind the deleted name, which makes it a buffer again.
		surface->clean();
		if (c.vertexArray) {
			glDeleteVertexArrays(1, &surface->vaoId);
		}
		if (c.vertexBuffer) {
			glDeleteBuffers(1, &surface->vboId);
		}
		if (c.indexBuffer) {
			glDeleteBuffers(1, &surface->iboId);
		}
		// Cleared to black so that the centre probe shows whether anything was drawn.
		glClear(GL_COLOR_BUFFER_BIT);
		LogCapture log;
		surface->render(texture->textureId);
		// Only the deleted objects are reported, in VAO, VBO, IBO order.
		EXPECT_EQ(log.texts(Log::Level::Warning), c.warnings);
		EXPECT_EQ(readPixel(128, 128), (Pixel{0, 0, 0}));
	}
}

} // namespace
