// The full-screen switch gives the game a new GL context, in which GL names start over: a program,
// a vertex array or a texture may come back under the name an object had in the old context. The
// game's frame keeps no record of GL state across it, and a mesh that was not loaded again on the
// new context is checked before it is drawn, not taken for valid.

#include "app/Configuration.h"
#include "app/Game.h"
#include "render/MeshFactory.h"
#include "render/QuadMesh.h"

#include "SplashlessGame.h"
#include "StartedEngineFixture.h"
#include "TexturedSquares.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace squares;

namespace {

class FullScreenDrawTest : public StartedEngineFixture {
protected:
	void expectNoGLError(const char* where) {
		for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
			ADD_FAILURE() << "GL error 0x" << std::hex << error << " " << where;
		}
	}
};

} // namespace

TEST_F(FullScreenDrawTest, SquaresComeOutTheSameOnEveryNewContext) {
	LogCapture log;
	auto* scene = new TwoSquaresScene();
	SplashlessGame game("squares", scene, true);
	scene->game = &game;
	game.init();

	// A mesh outside the game: the switch neither unloads nor loads it, so its objects go with
	// the old context. Many vertex arrays made before it give it a name that the new context will
	// not have handed out again by the time it is drawn.
	std::vector<GLuint> filler(64);
	glGenVertexArrays(GLsizei(filler.size()), filler.data());
	std::unique_ptr<QuadMesh> loose(MeshFactory::getPlaneMesh(0.1f, 0.1f));
	loose->incrementReferenceCount();
	bool drawLoose = false;
	scene->between->hook = [&](MatrixStack* stack, RenderOptions* options) {
		if (drawLoose) {
			loose->render(stack, options);
		}
	};

	for (int toggle = 0; toggle <= 2; ++toggle) {
		SCOPED_TRACE(toggle == 0 ? "the first window" : toggle == 1 ? "full screen" : "back to a window");
		if (toggle > 0) {
			game.toggleFullScreen();
		}
		for (int frame = 1; frame <= 2; ++frame) {
			game.draw();
			expectTinted(scene->left, "left");
			expectTinted(scene->right, "right");
		}
		expectNoGLError("after drawing");
	}
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);

	drawLoose = true;
	game.draw();
	EXPECT_TRUE(log.hasWarning("Mesh VAO is invalid")) << "the loose mesh was checked, not drawn blindly";
	expectTinted(scene->right, "right, after the loose mesh");
	expectNoGLError("after the loose mesh");
	loose->vaoId = loose->vboId = loose->iboId = 0;
}
