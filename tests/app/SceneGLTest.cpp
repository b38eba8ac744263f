// The scene base on the shared hidden window: the GL state it sets from the render options, the
// camera's matrices and the lights handed to its tree, and the screenshot key.

#include "app/Game.h"
#include "app/Scene.h"
#include "core/Keyboard.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/DirectionalLight.h"

#include "FixedCamera.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A node of the scene's tree that records what its render saw.
class RecordingNode : public Entity {
public:
	// Counts the calls to render, so a test can tell which frames drew the tree and which did not.
	int renders = 0;
	// The matrices start as all-zero, so they match a camera's matrices or the identity only after
	// a render has stored them.
	glm::mat4 view{0.f};
	glm::mat4 projection{0.f};
	glm::mat4 model{0.f};
	std::vector<Light*>* lights = nullptr;

	// Copies the stack's matrices and the options' light list as they are when the scene reaches
	// this node, which shows what the scene set up before drawing its tree.
	void render(MatrixStack* stack, RenderOptions* options) override {
		renders++;
		view = stack->viewMatrix;
		projection = stack->projectionMatrix;
		model = stack->currentModelMatrix;
		lights = options->lights;
	}
};

// glIsEnabled returns a GLboolean; comparing it with GL_TRUE gives a bool that EXPECT_EQ can match
// against the table's columns.
bool enabled(GLenum capability) {
	return glIsEnabled(capability) == GL_TRUE;
}

GLint integer(GLenum name) {
	GLint value = 0;
	glGetIntegerv(name, &value);
	return value;
}

// The camera's view moves by (1, 2, 3) and its projection shows x from 0 to 4 and y from 0 to 2,
// so both are easy to tell apart from the identity.
class SceneGLTest : public testing::Test {
protected:
	LogCapture log;
	Scene scene{nullptr};
	RecordingNode* node = new RecordingNode();
	FixedCamera* camera =
	    new FixedCamera(glm::translate(glm::mat4(1.f), glm::vec3(1, 2, 3)), glm::ortho(0.f, 4.f, 0.f, 2.f, -1.f, 1.f));
	MatrixStack stack;
	RenderOptions options;

	void SetUp() override {
		scene.childTransform->addChild(node);
		scene.childTransform->addChild(camera);
		scene.cameras.push_back(camera);
		scene.activeCamera = camera;
		// The scene hands this 200 x 100 size to the camera, which the light test checks as
		// lastScreenSize.
		options.viewPortWidth = 200;
		options.viewPortHeight = 100;
		// Blending, alpha and depth testing start off and the depth function starts at GL_LESS, so
		// any state seen after a render was set by the scene.
		glDisable(GL_BLEND);
		glDisable(GL_ALPHA_TEST);
		glDisable(GL_DEPTH_TEST);
		glDepthFunc(GL_LESS);
	}
};

} // namespace

TEST_F(SceneGLTest, DepthAndBlendingFollowTheRenderOptions) {
	// Each row gives the scene's visibility and the options' depth and alpha switches, then the
	// three capabilities expected afterwards; the rows run in order and each starts from the state
	// the previous one left.
	const struct {
		const char* name;
		bool visible, depth, alpha;
		bool depthTest, alphaTest, blend;
	} frames[] = {
	    {"depth and alpha on", true, true, true, true, true, true},
	    {"both off: blending keeps its state", true, false, false, false, false, true},
	    {"invisible: nothing changes", false, true, true, false, false, true},
	    {"alpha on again", true, false, true, false, true, true},
	};
	for (const auto& frame : frames) {
		SCOPED_TRACE(frame.name);
		scene.setVisible(frame.visible);
		options.depthEnabled = frame.depth;
		options.alphaEnabled = frame.alpha;
		scene.render(&stack, &options);
		EXPECT_EQ(enabled(GL_DEPTH_TEST), frame.depthTest);
		EXPECT_EQ(enabled(GL_ALPHA_TEST), frame.alphaTest);
		EXPECT_EQ(enabled(GL_BLEND), frame.blend);
		expectNoGLError(frame.name);
	}
	// Four frames, one of them invisible, so three renders.
	EXPECT_EQ(node->renders, 3) << "the invisible frame draws nothing";
	// These show that the scene also sets the depth function and the standard alpha blending, not
	// only the switches.
	EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
	EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
	EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
	EXPECT_EQ(integer(GL_BLEND_EQUATION_RGB), GL_FUNC_ADD);
}

TEST_F(SceneGLTest, TreeGetsTheCameraMatricesAndTheLightsWhichCountAsUploadedAfterwards) {
	auto* light = new DirectionalLight(glm::vec3(1.f), 0.1f);
	scene.childTransform->addChild(light);
	scene.lights.push_back(light);
	// The stack is one level deep and scaled by 5 before the render; the checks after it show that
	// the scene draws its tree from the identity and then restores this depth and matrix.
	stack.pushMatrix();
	stack.applyMatrix(glm::scale(glm::mat4(1.f), glm::vec3(5.f)));

	scene.render(&stack, &options);

	EXPECT_EQ(node->view, camera->view);
	EXPECT_EQ(node->projection, camera->projection);
	EXPECT_EQ(camera->lastScreenSize, glm::vec2(200.f, 100.f)) << "the viewport's size";
	EXPECT_EQ(node->model, glm::mat4(1.f)) << "the tree starts from the identity";
	EXPECT_EQ(node->lights, &scene.lights);
	EXPECT_EQ(options.lights, &scene.lights);
	EXPECT_EQ(stack.savedMatrices.size(), 1u) << "the stack is as deep as before";
	EXPECT_EQ(stack.currentModelMatrix, glm::scale(glm::mat4(1.f), glm::vec3(5.f)));
	// A light drawn with the scene counts as uploaded, so it is no longer dirty.
	EXPECT_FALSE(light->lightDirty);
	EXPECT_TRUE(log.entries.empty());
}

TEST_F(SceneGLTest, WithoutActiveCameraTheTreeIsDrawnWithTheMatricesAlreadyThere) {
	const glm::mat4 view = glm::translate(glm::mat4(1.f), glm::vec3(7, 0, 0));
	// With no active camera the scene keeps these matrices and warns once per render, as the two
	// renders below show.
	stack.setCamera(view, glm::mat4(2.f));
	scene.activeCamera = nullptr;
	scene.render(&stack, &options);
	scene.render(&stack, &options);
	EXPECT_EQ(log.texts(Log::Level::Warning),
	          std::vector<std::string>(2, "No active camera; scene cannot be rendered."));
	EXPECT_EQ(node->renders, 2);
	EXPECT_EQ(node->view, view);
	EXPECT_EQ(node->projection, glm::mat4(2.f));
}

TEST_F(SceneGLTest, F12JustPressedAsksForOneScreenshot) {
	Keyboard& keyboard = Keyboard::getInstance();
	// Each tick optionally clears the just-pressed and just-released sets as a new poll would,
	// then sends the F12 events; only a fresh press with no release in the same poll asks for a
	// screenshot.
	const struct {
		const char* name;
		bool press, release, edgesCleared;
		bool requested;
	} ticks[] = {
	    {"pressed", true, false, false, true},
	    {"held", false, false, true, false},
	    {"released", false, true, true, false},
	    {"pressed and released in one poll", true, true, true, false},
	};
	for (const auto& tick : ticks) {
		SCOPED_TRACE(tick.name);
		Game::screenshotRequested = false;
		if (tick.edgesCleared) {
			keyboard.justPressed.clear();
			keyboard.justReleased.clear();
		}
		if (tick.press) {
			keyboard.keyDownListener(GLFW_KEY_F12);
		}
		if (tick.release) {
			keyboard.keyUpListener(GLFW_KEY_F12);
		}
		const int rendersBefore = node->renders;
		scene.update(nullptr);
		EXPECT_EQ(Game::screenshotRequested, tick.requested);
		// Updating asks for the screenshot but never draws the tree.
		EXPECT_EQ(node->renders, rendersBefore);
	}
	// The keyboard and the screenshot flag are shared across tests, so they are reset here.
	Game::screenshotRequested = false;
	keyboard.pressed.clear();
	keyboard.justPressed.clear();
	keyboard.justReleased.clear();
}

TEST(ScreenshotGLTest, UncompressedWindowSizedTgaInAFolderMadeWhenMissing) {
	LogCapture log;
	// Removing the folder first shows that takeScreenshot creates it.
	std::filesystem::remove_all("data");
	Game::takeScreenshot(5, 7, 6, 3);
	expectNoGLError();

	ASSERT_EQ(log.count(Log::Level::Info), 2u);
	const std::string message = log.texts(Log::Level::Info)[1];
	const std::string prefix = "Screenshot \"../screenshots/";
	ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
	const std::string suffix = "\" saved";
	// Cuts the file name out from between the prefix and the suffix: for "Screenshot
	// \"../screenshots/a.tga\" saved" it gives "a.tga".
	const std::string name = message.substr(prefix.size(), message.size() - prefix.size() - suffix.size());
	EXPECT_EQ(name.substr(name.size() - 4), ".tga");
	// The texture is saved under data/images/../screenshots, which resolves to the same
	// data/screenshots folder.
	EXPECT_EQ(log.texts(Log::Level::Info)[0], "Texture \"data/images/../screenshots/" + name + "\" saved");

	const std::string path = "data/screenshots/" + name;
	ASSERT_TRUE(std::filesystem::exists(path)) << path;
	// 18 header bytes and 6 x 3 pixels of four bytes: no compression, no footer.
	EXPECT_EQ(std::filesystem::file_size(path), 18u + 6 * 3 * 4);
	std::ifstream file(path, std::ios::binary);
	std::vector<unsigned char> header(18);
	file.read(reinterpret_cast<char*>(header.data()), 18);
	// TGA header: image type 2 is uncompressed true colour, bytes 12 to 15 hold the width 6 and
	// height 3 as little-endian 16-bit numbers, then 32 bits per pixel with 8 alpha bits.
	EXPECT_EQ(header, (std::vector<unsigned char>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 3, 0, 32, 8}));
}
