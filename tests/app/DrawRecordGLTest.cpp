// Inside the game's frame the draw path leaves out calls that would set GL state already set (see
// render/GLStateRecord.h). These tests draw two squares that share a shader and a texture through
// Game::draw and put, between the two squares or between two frames, code that changes that state
// behind the mesh draw's back: a render surface, a mesh of another shader, a texture or a
// framebuffer made anew, a framebuffer read back, the physics debug view, and plain GL calls. The
// second square must still come out with its own program, texture, sampling and matrices. A last
// test counts the calls each further mesh costs.

#include "app/Game.h"
#include "app/Scene.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "physics/BulletDebugDrawer.h"
#include "physics/BulletWorld.h"
#include "render/GLStateRecord.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/ProgrammaticTexture.h"
#include "render/QuadMesh.h"
#include "render/RenderSurface.h"
#include "render/StandardFrameBuffer.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"

#include "TexturedSquares.h"
#include "support/GLCallCounter.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace squares;

class DrawRecordGLTest : public testing::Test {
protected:
	LogCapture log;

	void TearDown() override {
		glUseProgram(0);
		glBindVertexArray(0);
		glActiveTexture(GL_TEXTURE0);
		glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		expectNoGLError("test end");
		EXPECT_EQ(log.count(Log::Level::Warning), 0u);
		EXPECT_EQ(log.count(Log::Level::Error), 0u);
	}
};

} // namespace

TEST_F(DrawRecordGLTest, TheSecondSquareKeepsItsOwnStateWhateverRanBeforeIt) {
	std::unique_ptr<Shader> surfaceShader(
	    rendertest::makeShader(rendertest::texturedVertex(), rendertest::texturedFragment()));
	surfaceShader->incrementReferenceCount();
	BulletWorld world(glm::vec3(0.f));
	auto* drawer = new BulletDebugDrawer(world.world);
	GLuint spareTexture = 0;
	glGenTextures(1, &spareTexture);
	StandardFrameBuffer frameBuffer(false);
	frameBuffer.resize(8, 8);
	// Above the squares, out of the places read.
	auto* bareShader = new ComponentShaderBase(true);
	bareShader->components.push_back(new ShaderComponentMVP(bareShader));
	bareShader->compileShader();
	QuadMesh* bareMesh = MeshFactory::getPlaneMesh(0.25f, 0.25f);
	bareMesh->scaleModeMag = GL_LINEAR;
	bareMesh->scaleModeMin = GL_LINEAR;
	auto* bare = new MeshEntity(bareMesh, bareShader, true);
	bare->childTransform->translate(0.f, 1.5f, 0.f, false);
	auto* other = new ProgrammaticTexture(false);
	other->width = other->height = 1;
	other->channels = 4;
	other->updateSizes();
	other->incrementReferenceCount();

	struct Row {
		const char* name;
		// Runs between the two squares of every frame.
		std::function<void(TwoSquaresScene&, MatrixStack*, RenderOptions*)> between;
		// Runs between the first and the second frame.
		std::function<void(TwoSquaresScene&)> betweenFrames;
	} rows[] = {
	    {"nothing", nullptr, nullptr},
	    {"a render surface drawing the squares' texture, sampled linearly, through its own program",
	     [&](TwoSquaresScene& scene, MatrixStack*, RenderOptions*) {
		     RenderSurface surface(surfaceShader.get());
		     surface.scaleModeMag = GL_LINEAR;
		     surface.scaleModeMin = GL_LINEAR;
		     glViewport(0, 0, 32, 32);
		     surface.render(scene.texture->textureId);
		     glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		     glDisable(GL_BLEND);
	     },
	     nullptr},
	    {"a mesh of another shader and no texture, whose sampling lands on the bound texture",
	     [&](TwoSquaresScene&, MatrixStack* stack, RenderOptions* options) { bare->render(stack, options); }, nullptr},
	    {"a framebuffer made anew at another size and drawn into",
	     [&](TwoSquaresScene&, MatrixStack*, RenderOptions*) {
		     frameBuffer.resize(frameBuffer.width == 8 ? 9 : 8, 8);
		     frameBuffer.bindFramebuffer();
		     glClearColor(1.f, 0.f, 1.f, 1.f);
		     glClear(GL_COLOR_BUFFER_BIT);
		     FrameBufferInterface::popFramebuffer();
	     },
	     nullptr},
	    {"a framebuffer's pixels read back",
	     [&](TwoSquaresScene&, MatrixStack*, RenderOptions*) { std::free(frameBuffer.getPixelData(0)); }, nullptr},
	    {"a texture given new pixels, which makes GL create it anew",
	     [&](TwoSquaresScene&, MatrixStack*, RenderOptions*) {
		     auto* magenta = static_cast<unsigned char*>(std::malloc(4));
		     magenta[0] = magenta[2] = magenta[3] = 255;
		     magenta[1] = 0;
		     other->setData(magenta);
	     },
	     nullptr},
	    {"the physics debug view, which makes its own program current",
	     [&](TwoSquaresScene&, MatrixStack* stack, RenderOptions* options) {
		     drawer->setDebugMode(0);
		     drawer->render(stack, options);
	     },
	     nullptr},
	    {"GL calls between the frames: another program, vertex array, unit, binding and sampling", nullptr,
	     [&](TwoSquaresScene& scene) {
		     surfaceShader->load();
		     glUseProgram(static_cast<GLuint>(surfaceShader->programId));
		     glBindVertexArray(scene.squares[1]->mesh->vaoId);
		     glActiveTexture(GL_TEXTURE0);
		     glBindTexture(GL_TEXTURE_2D, scene.texture->textureId);
		     glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		     glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		     glBindTexture(GL_TEXTURE_2D, spareTexture);
		     glActiveTexture(GL_TEXTURE3);
	     }},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		auto* scene = new TwoSquaresScene();
		if (row.between) {
			scene->between->hook = [&row, scene](MatrixStack* stack, RenderOptions* options) {
				row.between(*scene, stack, options);
			};
		}
		Game game("squares", scene, true, [] { return 0.0; });
		scene->game = &game;
		for (int frame = 1; frame <= 2; ++frame) {
			SCOPED_TRACE(testing::Message() << "frame " << frame);
			if (frame == 2 && row.betweenFrames) {
				row.betweenFrames(*scene);
			}
			game.draw();
			expectTinted(scene->left, "left");
			expectTinted(scene->right, "right");
		}
	}
	glDeleteTextures(1, &spareTexture);
	other->release();
	delete bare;
	drawer->unload();
	delete drawer;
	surfaceShader->unload();
}

TEST_F(DrawRecordGLTest, EachFurtherMeshOfASettledFrameCostsTwoVertexArrayBindsAndItsMatrix) {
	// Every square shares the shader and the texture, and each has its own place. Counted over a
	// settled frame with one square and one with three, the difference is what two more cost: each
	// binds its vertex array and puts back the one before, and sends its model-view-projection
	// matrix (this composition does not use the model matrix alone); the program, the texture,
	// its unit, its sampling and the sampler stay as the first square set them.
	std::map<int, std::map<std::string, int>> callsPerFrame;
	const std::map<std::string, int> perTwoMore = {
	    {"glUseProgram", 0}, {"glBindVertexArray", 4},  {"glActiveTexture", 0}, {"glIsVertexArray", 0},
	    {"glIsBuffer", 0},   {"glUniformMatrix4fv", 2}, {"glUniform1i", 0},     {"glUniform1iv", 0},
	    {"glUniform1f", 0},  {"glUniform3f", 0}};
	for (int count : {1, 3}) {
		auto* scene = new TwoSquaresScene(count, false);
		Game game("squares", scene, true, [] { return 0.0; });
		scene->game = &game;
		game.draw();
		game.draw();
		GLCallCounter calls;
		game.draw();
		for (const auto& entry : perTwoMore) {
			callsPerFrame[count][entry.first] = calls[entry.first];
		}
	}
	for (const auto& [function, expected] : perTwoMore) {
		EXPECT_EQ(callsPerFrame[3][function] - callsPerFrame[1][function], expected) << function;
	}
	EXPECT_EQ(callsPerFrame[1]["glIsVertexArray"], 0) << "a mesh's own objects need no asking in a frame";
}

TEST_F(DrawRecordGLTest, AFrameLeftByAnExceptionEndsItsPass) {
	// Otherwise the record would be trusted after the frame, where calls it did not see are made.
	auto* scene = new TwoSquaresScene();
	scene->between->hook = [](MatrixStack*, RenderOptions*) { throw std::runtime_error("thrown while drawing"); };
	Game game("squares", scene, true, [] { return 0.0; });
	scene->game = &game;
	EXPECT_THROW(game.draw(), std::runtime_error);
	EXPECT_FALSE(GLStateRecord::inPass());
}
