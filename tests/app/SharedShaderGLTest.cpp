// Two mesh entities sharing one composed shader, drawn through the scene and through the game's
// frame (whose pre-pass cleans every live shader with an identity stack first): each must appear
// where its own transform puts it, whatever components the shader holds besides the matrices.

#include "app/Game.h"
#include "app/Scene.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/DirectionalLight.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/QuadMesh.h"
#include "render/RenderTestKit.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentDiffuse.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTint.h"
#include "shader/UniformNameTables.h"

#include "FixedCamera.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using rendertest::Pixel;
using rendertest::readPixel;

namespace {

enum class Composition { MatricesOnly, WithTint, WithDiffuse };

const char* nameOf(Composition composition) {
	switch (composition) {
	case Composition::MatricesOnly:
		return "matrices only";
	case Composition::WithTint:
		return "with tint";
	case Composition::WithDiffuse:
		return "with diffuse lighting";
	}
	return "";
}

// The colour a square of each composition shows over a black background: white from the matrices
// alone, white with (-1, -0.5, 0) added, and white lit by one light of intensity 0.5 and ambient
// coefficient 0.2 shining straight at the square (ambient 0.1 plus diffuse 0.5, gamma-corrected).
Pixel expectedColour(Composition composition) {
	switch (composition) {
	case Composition::MatricesOnly:
		return {255, 255, 255};
	case Composition::WithTint:
		return {0, 128, 255};
	case Composition::WithDiffuse: {
		const int grey = int(std::lround(std::pow(0.1 + 0.5, 0.4545454) * 255));
		return {grey, grey, grey};
	}
	}
	return {};
}

ComponentShaderBase* compose(Composition composition) {
	auto* shader = new ComponentShaderBase(true);
	shader->components.push_back(new ShaderComponentMVP(shader));
	if (composition == Composition::WithTint) {
		shader->components.push_back(new ShaderComponentTint(shader, -1.f, -0.5f, 0.f));
	}
	if (composition == Composition::WithDiffuse) {
		shader->components.push_back(new ShaderComponentDiffuse(shader, false));
	}
	shader->compileShader();
	return shader;
}

// Two unit squares at x = -1 and x = +1 through one shared shader, seen by a camera that shows
// x and y from -2 to 2: on the 256 x 256 window the squares cover columns 32 to 96 and 160 to 224
// and leave the middle black. At the end of every render it reads the middle of each square and
// of the gap, before the game's frame presents the picture.
class TwoSquaresScene : public Scene {
public:
	Pixel left{}, middle{}, right{};

	explicit TwoSquaresScene(Composition composition) : Scene(nullptr) {
		auto* camera = new FixedCamera(glm::mat4(1.f), glm::ortho(-2.f, 2.f, -2.f, 2.f, -1.f, 1.f));
		childTransform->addChild(camera);
		cameras.push_back(camera);
		activeCamera = camera;

		auto* light = new DirectionalLight(glm::vec3(0.5f), 0.2f);
		light->attenuation = 1.f;
		light->lastWorldPos = glm::vec3(0.f, 0.f, 1.f); // towards the viewer: straight onto the squares
		childTransform->addChild(light);
		lights.push_back(light);

		ComponentShaderBase* shader = compose(composition);
		for (float x : {-1.f, 1.f}) {
			auto* square = new MeshEntity(MeshFactory::getPlaneMesh(0.5f, 0.5f), shader, true);
			square->childTransform->translate(x, 0.f, 0.f, false);
			childTransform->addChild(square);
		}
	}

	void render(MatrixStack* stack, RenderOptions* options) override {
		glDisable(GL_CULL_FACE);
		glDisable(GL_BLEND);
		glClearColor(0.f, 0.f, 0.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		Scene::render(stack, options);
		left = readPixel(64, 128);
		middle = readPixel(128, 128);
		right = readPixel(192, 128);
	}
};

void expectNear(const Pixel& actual, const Pixel& expected, const char* where) {
	const int tolerance = 2;
	EXPECT_TRUE(std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
	            std::abs(actual.b - expected.b) <= tolerance)
	    << where << ": " << actual << ", expected " << expected;
}

void expectTwoSquares(const TwoSquaresScene& scene, Composition composition) {
	expectNear(scene.left, expectedColour(composition), "the square at x = -1");
	expectNear(scene.middle, Pixel{0, 0, 0}, "the gap between them");
	expectNear(scene.right, expectedColour(composition), "the square at x = +1");
}

const Composition compositions[] = {Composition::MatricesOnly, Composition::WithTint, Composition::WithDiffuse};

class SharedShaderGLTest : public testing::Test {
protected:
	LogCapture log;

	void SetUp() override { initUniformNameTables(); }
	void TearDown() override {
		glUseProgram(0);
		expectNoGLError("test end");
		EXPECT_EQ(log.count(Log::Level::Warning), 0u);
		EXPECT_EQ(log.count(Log::Level::Error), 0u);
	}
};

} // namespace

TEST_F(SharedShaderGLTest, EachEntityDrawsWithItsOwnMatricesThroughTheScene) {
	for (Composition composition : compositions) {
		SCOPED_TRACE(nameOf(composition));
		TwoSquaresScene scene(composition);
		glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		for (int frame = 1; frame <= 2; ++frame) {
			SCOPED_TRACE(testing::Message() << "frame " << frame);
			MatrixStack stack;
			RenderOptions options;
			options.viewPortWidth = GLEnvironment::width;
			options.viewPortHeight = GLEnvironment::height;
			scene.render(&stack, &options);
			expectTwoSquares(scene, composition);
		}
	}
}

TEST_F(SharedShaderGLTest, EachEntityDrawsWithItsOwnMatricesThroughTheGamesFrame) {
	for (Composition composition : compositions) {
		SCOPED_TRACE(nameOf(composition));
		auto* scene = new TwoSquaresScene(composition);
		Game game("shared", scene, true, [] { return 0.0; });
		for (int frame = 1; frame <= 2; ++frame) {
			SCOPED_TRACE(testing::Message() << "frame " << frame);
			game.draw();
			expectTwoSquares(*scene, composition);
		}
	}
}
