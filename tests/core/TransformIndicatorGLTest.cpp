// The axes every Transform can draw for debugging: one shader and one mesh shared by all
// transforms, built by the first one made with a GL context, drawn in the window under identity
// camera matrices and read back.

#include "app/Vesk.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/MeshInterface.h"
#include "render/RenderTestKit.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"

#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TransformIndicator : public testing::Test {
protected:
	void SetUp() override { Transform::releaseTransformIndicator(); }
	void TearDown() override {
		Transform::drawTransformIndicators = false;
		Transform::releaseTransformIndicator();
		glLineWidth(1.f);
	}

	static bool isLive(Shader* shader) {
		return std::find(Shader::liveShaders.begin(), Shader::liveShaders.end(), shader) != Shader::liveShaders.end();
	}
};

using rendertest::Pixel;
using rendertest::readPixel;

const Pixel black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0};

} // namespace

TEST_F(TransformIndicator, FirstTransformBuildsTheSharedAxesOnce) {
	ASSERT_TRUE(Transform::transformIndicatorPending);
	Transform first;
	EXPECT_FALSE(Transform::transformIndicatorPending);
	ComponentShaderBase* shader = Transform::transformShader;
	MeshInterface* mesh = Transform::transformIndicator;
	ASSERT_NE(shader, nullptr);
	ASSERT_NE(mesh, nullptr);

	EXPECT_EQ(shader->name, "Transform Indicator Shader");
	EXPECT_EQ(shader->referenceCount, 1);
	EXPECT_TRUE(shader->autoRelease);
	EXPECT_TRUE(shader->loaded);
	EXPECT_TRUE(glIsProgram(GLuint(shader->programId)));
	ASSERT_EQ(shader->components.size(), 2u);
	EXPECT_NE(dynamic_cast<ShaderComponentMVP*>(shader->components[0]), nullptr);
	auto* texture = dynamic_cast<ShaderComponentTexture*>(shader->components[1]);
	ASSERT_NE(texture, nullptr);
	EXPECT_LT(texture->alphaDiscardThreshold, 0.f) << "no discarding";

	EXPECT_EQ(mesh->name, "Transform Indicator");
	EXPECT_EQ(mesh->referenceCount, 1);
	EXPECT_EQ(mesh->polygonalDrawMode, GLenum(GL_LINES));
	EXPECT_TRUE(mesh->textures.empty());
	EXPECT_EQ(mesh->indices, (std::vector<GLuint>{0, 1, 2, 3, 4, 5}));
	ASSERT_EQ(mesh->vertices.size(), 6u);
	for (size_t i = 0; i < 6; ++i) {
		SCOPED_TRACE(i);
		const Vertex& v = mesh->vertices[i];
		const size_t axis = i / 2;
		const float end = i % 2 == 1 ? 1.f : 0.f;
		EXPECT_EQ(glm::vec3(v.x, v.y, v.z),
		          glm::vec3(axis == 0 ? end : 0.f, axis == 1 ? end : 0.f, axis == 2 ? end : 0.f));
		EXPECT_EQ(glm::vec4(v.red, v.green, v.blue, v.alpha),
		          glm::vec4(axis == 0 ? 1.f : 0.f, axis == 1 ? 1.f : 0.f, axis == 2 ? 1.f : 0.f, 1.f));
		EXPECT_EQ(glm::vec3(v.nx, v.ny, v.nz), glm::vec3(0.f));
		EXPECT_EQ(glm::vec2(v.u, v.v), glm::vec2(0.f));
	}

	const size_t shaders = Shader::liveShaders.size();
	Transform second;
	EXPECT_EQ(Transform::transformShader, shader);
	EXPECT_EQ(Transform::transformIndicator, mesh);
	EXPECT_EQ(Shader::liveShaders.size(), shaders) << "no second indicator shader";
	expectNoGLError("build");
}

// Shut-down releases the statics; the next start-up builds new ones instead of using freed ones.
TEST_F(TransformIndicator, ReleaseDeletesTheAxesAndTheNextTransformBuildsThemAgain) {
	Transform first;
	ComponentShaderBase* old = Transform::transformShader;
	ASSERT_TRUE(isLive(old));
	Transform::releaseTransformIndicator();
	EXPECT_EQ(Transform::transformShader, nullptr);
	EXPECT_EQ(Transform::transformIndicator, nullptr);
	EXPECT_TRUE(Transform::transformIndicatorPending);
	EXPECT_FALSE(isLive(old)) << "counted once, so the release deletes it";
	Transform::releaseTransformIndicator(); // a second release is harmless

	// Without the engine's window nothing is built, even with a context current.
	vesk::window = nullptr;
	Transform windowless;
	vesk::window = GLEnvironment::window();
	EXPECT_TRUE(Transform::transformIndicatorPending);
	EXPECT_EQ(Transform::transformShader, nullptr);

	Transform again;
	EXPECT_FALSE(Transform::transformIndicatorPending);
	ASSERT_NE(Transform::transformShader, nullptr);
	EXPECT_TRUE(glIsProgram(GLuint(Transform::transformShader->programId)));
	EXPECT_TRUE(glIsVertexArray(Transform::transformIndicator->vaoId));
	expectNoGLError("rebuild");
}

// The red x axis runs right from the origin, the green y axis up; the blue z axis points at the
// viewer and shows as a dot. The lines are 5 pixels wide, scale with the transform, and only a
// visible transform with the switch on draws them.
TEST_F(TransformIndicator, DrawsTheAxesWithWideLinesAndRestoresWidthAndShader) {
	const int c = GLEnvironment::width / 2;
	const struct {
		const char* what;
		bool switchOn;
		bool visible;
		float scale;
		Pixel quarterX, threeQuartersX, quarterY, besideX;
	} cases[] = {
	    {"half size", true, true, 0.5f, red, black, green, black},
	    {"full size", true, true, 1.f, red, red, green, black},
	    {"switch off", false, true, 1.f, black, black, black, black},
	    {"invisible", true, false, 1.f, black, black, black, black},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.what);
		LogCapture log;
		Transform transform;
		transform.scale(k.scale);
		transform.setVisible(k.visible);
		Transform::drawTransformIndicators = k.switchOn;

		glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		glDisable(GL_DEPTH_TEST);
		glDisable(GL_BLEND);
		glClearColor(0.f, 0.f, 0.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT);
		glLineWidth(2.f);
		MatrixStack stack;
		stack.setCamera(glm::mat4(1.f), glm::mat4(1.f));
		RenderOptions options;
		ComponentShaderBase current(true);
		options.shader = &current;

		transform.render(&stack, &options);

		GLfloat width = 0.f;
		glGetFloatv(GL_LINE_WIDTH, &width);
		EXPECT_EQ(width, 2.f);
		EXPECT_EQ(options.shader, &current);
		EXPECT_EQ(readPixel(c + c / 4, c), k.quarterX);
		EXPECT_EQ(readPixel(c + c / 4, c - 2), k.quarterX) << "5 pixels wide";
		EXPECT_EQ(readPixel(c + c / 4, c + 1), k.quarterX) << "5 pixels wide";
		EXPECT_EQ(readPixel(c + 3 * c / 4, c), k.threeQuartersX);
		EXPECT_EQ(readPixel(c, c + c / 4), k.quarterY);
		EXPECT_EQ(readPixel(c + c / 4, c + 6), k.besideX);
		EXPECT_EQ(readPixel(c - c / 4, c), black) << "nothing along -x";
		EXPECT_TRUE(log.entries.empty()) << log.entries.front().second;
		expectNoGLError(k.what);
	}
}
