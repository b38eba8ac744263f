// The game on a real window of the started engine, under the (virtual) X display: the loop runs
// on the real clock and switches scenes, F12 saves the picture presented last, and full screen
// is toggled there and back.

#include "app/Configuration.h"
#include "app/Game.h"
#include "app/Scene.h"
#include "app/Vesk.h"
#include "core/Keyboard.h"
#include "core/Transform.h"
#include "render/MeshFactory.h"
#include "render/MeshInterface.h"
#include "render/OrthographicCamera.h"
#include "render/QuadMesh.h"
#include "shader/ComponentShaderBase.h"

#include "SplashlessGame.h"
#include "StartedEngineFixture.h"
#include "TexturedSquares.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Colour = std::array<float, 3>;

// Fills the lower and the upper half of the window with a colour each. It carries a composed
// shader of its own, which it unloads and loads with itself.
class TwoColourScene : public Scene {
public:
	Colour lower, upper;
	int updates = 0;
	int renders = 0;
	int loads = 0;
	int unloads = 0;
	std::function<void(TwoColourScene&)> onUpdate;
	ComponentShaderBase* shader = new ComponentShaderBase(true);

	TwoColourScene(Game* game, Colour lower, Colour upper) : Scene(game), lower(lower), upper(upper) {
		auto* camera = new OrthographicCamera(0, 1, 0, 1, -1, 1);
		childTransform->addChild(camera);
		cameras.push_back(camera);
		activeCamera = camera;
		shader->incrementReferenceCount();
		shader->compileShader();
		shader->load();
	}
	~TwoColourScene() override { shader->release(); }

	void update(Step* step) override {
		updates++;
		if (onUpdate) {
			onUpdate(*this);
		}
		Scene::update(step);
	}

	void render(MatrixStack* stack, RenderOptions* options) override {
		renders++;
		int width = 0;
		int height = 0;
		glfwGetWindowSize(vesk::window, &width, &height);
		glEnable(GL_SCISSOR_TEST);
		glScissor(0, 0, width, height / 2);
		glClearColor(lower[0], lower[1], lower[2], 1.f);
		glClear(GL_COLOR_BUFFER_BIT);
		glScissor(0, height / 2, width, height - height / 2);
		glClearColor(upper[0], upper[1], upper[2], 1.f);
		glClear(GL_COLOR_BUFFER_BIT);
		glDisable(GL_SCISSOR_TEST);
		Scene::render(stack, options);
	}

	void load() override {
		loads++;
		shader->load();
		Scene::load();
	}
	void unload() override {
		unloads++;
		shader->unload();
		Scene::unload();
	}
};

class GameWindowTest : public StartedEngineFixture {
protected:
	LogCapture log;

	// Runs loop passes on the real clock until the condition holds or the time is up.
};

// Four bytes per pixel as the file stores them: blue, green, red, alpha.
std::array<unsigned char, 4> bgra(const Colour& colour) {
	return {static_cast<unsigned char>(colour[2] * 255), static_cast<unsigned char>(colour[1] * 255),
	        static_cast<unsigned char>(colour[0] * 255), 255};
}

} // namespace

TEST_F(GameWindowTest, LoopSwitchesScenesAndF12SavesThePicturePresentedLast) {
	const Colour red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, white{1, 1, 1};
	auto* first = new TwoColourScene(nullptr, red, red);
	SplashlessGame game("first", first, true);
	first->game = &game;
	auto* second = new TwoColourScene(&game, green, blue);
	game.scenes["second"] = second;
	game.init();
	first->onUpdate = [](TwoColourScene& scene) {
		if (scene.updates == 3) {
			scene.game->switchScene("second", false);
		}
	};

	ASSERT_TRUE(loopUntil(game, [&] { return second->renders == 3; }));
	EXPECT_EQ(first->updates, 3);
	EXPECT_EQ(first->renders, 2) << "the switching tick draws nothing";
	EXPECT_EQ(second->updates, 3);
	EXPECT_TRUE(game.isRunning);

	// F12 is seen by the next tick, whose picture is then saved: from now on the upper half turns
	// white, one tick later black.
	second->upper = {1, 1, 1};
	second->onUpdate = [](TwoColourScene& scene) {
		if (scene.updates == 5) {
			scene.upper = {0, 0, 0};
		}
	};
	log.clear();
	vesk::keyCallback(vesk::window, GLFW_KEY_F12, 0, GLFW_PRESS, 0);
	ASSERT_TRUE(loopUntil(game, [&] { return second->renders == 5; }));
	expectNoGLError();

	std::string name;
	for (const auto& text : log.texts(Log::Level::Info)) {
		const std::string prefix = "Screenshot \"../screenshots/";
		const std::string suffix = ".tga\" saved";
		if (text.rfind(prefix, 0) == 0 && text.size() > prefix.size() + suffix.size()) {
			name = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
		}
	}
	ASSERT_FALSE(name.empty()) << "no screenshot message";
	const std::string stamp = vesk::getTimestamp();
	EXPECT_EQ(name.substr(0, name.find('_')), stamp.substr(0, stamp.find('_'))) << "named by the date";

	std::ifstream file("data/screenshots/" + name + ".tga", std::ios::binary);
	ASSERT_TRUE(file.good());
	const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
	ASSERT_EQ(bytes.size(), 18u + windowWidth * windowHeight * 4);
	EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 18),
	          (std::vector<unsigned char>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 1, 240, 0, 32, 8}));
	// The file starts with the bottom row: green below, white above.
	const struct {
		int x, y;
		Colour colour;
	} samples[] = {
	    {0, 0, green},
	    {windowWidth - 1, windowHeight / 2 - 1, green},
	    {0, windowHeight / 2, white},
	    {windowWidth - 1, windowHeight - 1, white},
	};
	for (const auto& sample : samples) {
		const size_t at = 18 + (static_cast<size_t>(sample.y) * windowWidth + sample.x) * 4;
		const std::array<unsigned char, 4> pixel{bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
		EXPECT_EQ(pixel, bgra(sample.colour)) << sample.x << ", " << sample.y;
	}
}

namespace {

// The width and height of a screenshot file's header, and its size.
struct SavedPicture {
	int width = 0, height = 0;
	uintmax_t bytes = 0;
};

SavedPicture savedPicture(const LogCapture& log) {
	SavedPicture picture;
	for (const auto& text : log.texts(Log::Level::Info)) {
		const std::string prefix = "Screenshot \"../screenshots/";
		if (text.rfind(prefix, 0) == 0) {
			const std::string path = "data/screenshots/" + text.substr(prefix.size(), text.size() - prefix.size() - 7);
			std::ifstream file(path, std::ios::binary);
			unsigned char header[18] = {};
			file.read(reinterpret_cast<char*>(header), sizeof header);
			picture.width = header[12] | header[13] << 8;
			picture.height = header[14] | header[15] << 8;
			picture.bytes = std::filesystem::file_size(path);
			std::filesystem::remove(path);
		}
	}
	return picture;
}

} // namespace

// A window resized past what the driver draws (xdotool does it, and nothing but a window manager
// would stop it) made the driver write past its buffers at the swap. It is held to the limits, one
// side at a time, and the next screenshot has the held size.
TEST_F(GameWindowTest, WindowIsHeldToWhatTheDriverDrawsAndItsScreenshotHasThatSize) {
	GLint viewport[2] = {0, 0};
	GLint renderbuffer = 0;
	glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
	glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
	ASSERT_GT(renderbuffer, 0);
	EXPECT_EQ(vesk::maxWindowWidth, std::min(viewport[0], renderbuffer));
	EXPECT_EQ(vesk::maxWindowHeight, std::min(viewport[1], renderbuffer));

	auto* scene = new TwoColourScene(nullptr, {0, 1, 0}, {0, 0, 1});
	SplashlessGame game("only", scene, true);
	scene->game = &game;
	game.init();
	const int wide = vesk::maxWindowWidth + 1;
	glfwSetWindowSize(vesk::window, wide, 30);
	log.clear();
	int renders = scene->renders;
	ASSERT_TRUE(loopUntil(game, [&] { return scene->renders >= renders + 2; }));
	int width = 0, height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	EXPECT_EQ(width, vesk::maxWindowWidth);
	EXPECT_EQ(height, 30);
	EXPECT_EQ(log.texts(Log::Level::Warning),
	          std::vector<std::string>{
	              "Window size " + std::to_string(wide) + " x 30 is larger than the graphics driver draws (" +
	              std::to_string(vesk::maxWindowWidth) + " x " + std::to_string(vesk::maxWindowHeight) +
	              "); it is made " + std::to_string(vesk::maxWindowWidth) + " x 30"});
	expectNoGLError();

	vesk::keyCallback(vesk::window, GLFW_KEY_F12, 0, GLFW_PRESS, 0);
	renders = scene->renders;
	ASSERT_TRUE(loopUntil(game, [&] { return scene->renders >= renders + 2; }));
	const SavedPicture picture = savedPicture(log);
	EXPECT_EQ(picture.width, vesk::maxWindowWidth);
	EXPECT_EQ(picture.height, 30);
	EXPECT_EQ(picture.bytes, 18u + uintmax_t(vesk::maxWindowWidth) * 30 * 4);
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
}

namespace {

// Resizes the window without handling events, so that its resize events stay queued; the size X
// then reports (the query waits for the server, which has taken the request by then, no window
// manager standing between them).
std::pair<int, int> resizeTo(int width, int height) {
	glfwSetWindowSize(vesk::window, width, height);
	std::pair<int, int> size;
	glfwGetWindowSize(vesk::window, &size.first, &size.second);
	return size;
}

} // namespace

// Resize events queue up. One that carried 32767 x 32767, handled after a later resize had made the
// window small again, made it 16384 x 16384 (and the game drew a frame a second): the hold acts
// on the window's size when the event is handled, never on one already replaced, both ways.
TEST_F(GameWindowTest, HeldAtTheSizeTheWindowHasWhenItsResizeIsHandled) {
	const int wide = vesk::maxWindowWidth + 1;
	const struct {
		const char* name;
		int width, height;           // the window's when the event is handled
		int eventWidth, eventHeight; // what the event carried
		int heldWidth, heldHeight;
	} cases[] = {
	    {"an event of a size already replaced by a small one", 300, 200, 32767, 32767, 300, 200},
	    {"an event of a size since made too large", wide, 30, 300, 200, vesk::maxWindowWidth, 30},
	    {"an event of the size it has", 301, 199, 301, 199, 301, 199},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_EQ(resizeTo(c.width, c.height), std::make_pair(c.width, c.height));
		log.clear();
		vesk::windowSizeCallback(vesk::window, c.eventWidth, c.eventHeight);
		int width = 0, height = 0;
		glfwGetWindowSize(vesk::window, &width, &height);
		EXPECT_EQ(width, c.heldWidth);
		EXPECT_EQ(height, c.heldHeight);
		EXPECT_EQ(log.count(Log::Level::Warning), c.width == c.heldWidth ? 0u : 1u);
	}
}

// A size whose bytes overflow an int (32768 x 32768 x 4 is 2^32, which wrapped to 0 and read the
// pixels into an empty buffer) is not saved, and said so; no "saved" follows.
TEST_F(GameWindowTest, ScreenshotTooLargeToCountIsNotSaved) {
	const struct { int width, height; } sizes[] = {{32768, 32768}, {65535, 65535}, {-5, 10}};
	for (const auto& size : sizes) {
		SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
		log.clear();
		Game::takeScreenshot(0, 0, size.width, size.height);
		ASSERT_EQ(log.count(Log::Level::Error), 1u);
		EXPECT_EQ(log.texts(Log::Level::Error)[0].rfind("Texture \"data/images/../screenshots/", 0), 0u);
		EXPECT_EQ(log.count(Log::Level::Info), 0u);
	}
}

TEST_F(GameWindowTest, FullScreenThereAndBackWithEveryShaderOnTheNewContext) {
	auto* scene = new TwoColourScene(nullptr, {0, 0, 1}, {0, 0, 1});
	SplashlessGame game("only", scene, true);
	scene->game = &game;
	game.init();
	// A shader that no scene unloads or loads.
	ComponentShaderBase loose(true);
	loose.compileShader();
	loose.load();

	const GLFWvidmode* mode = glfwGetVideoMode(vesk::monitor);
	int monitorX = 0;
	int monitorY = 0;
	glfwGetMonitorPos(vesk::monitor, &monitorX, &monitorY);
	const struct {
		bool fullscreen;
		int width, height, x, y;
	} toggles[] = {
	    {true, mode->width, mode->height, monitorX, monitorY},
	    // Back to the configured size, centred, not the full-screen mode's.
	    {false, windowWidth, windowHeight, monitorX + (mode->width - windowWidth) / 2,
	     monitorY + (mode->height - windowHeight) / 2},
	};
	int loads = 0;
	for (const auto& toggle : toggles) {
		SCOPED_TRACE(toggle.fullscreen ? "to full screen" : "back to a window");
		game.toggleFullScreen();
		loads++;
		ASSERT_NE(vesk::window, nullptr);
		EXPECT_EQ(glfwGetCurrentContext(), vesk::window);
		EXPECT_EQ(Configuration.fullscreen, toggle.fullscreen);
		EXPECT_EQ(glfwGetWindowMonitor(vesk::window), toggle.fullscreen ? vesk::monitor : nullptr);
		int width = 0;
		int height = 0;
		glfwGetWindowSize(vesk::window, &width, &height);
		EXPECT_EQ(width, toggle.width);
		EXPECT_EQ(height, toggle.height);
		if (!toggle.fullscreen) {
			int x = 0;
			int y = 0;
			glfwGetWindowPos(vesk::window, &x, &y);
			EXPECT_EQ(x, toggle.x);
			EXPECT_EQ(y, toggle.y);
		}
		EXPECT_EQ(scene->unloads, loads);
		EXPECT_EQ(scene->loads, loads);

		// Both shaders hold distinct programs of the new context.
		EXPECT_TRUE(loose.loaded);
		EXPECT_TRUE(glIsProgram(static_cast<GLuint>(loose.programId)));
		EXPECT_TRUE(glIsProgram(static_cast<GLuint>(scene->shader->programId)));
		EXPECT_NE(loose.programId, scene->shader->programId);

		// The new window takes the input callbacks, and the loop draws on it.
		GLFWkeyfun key = glfwSetKeyCallback(vesk::window, nullptr);
		glfwSetKeyCallback(vesk::window, key);
		EXPECT_EQ(key, &vesk::keyCallback);
		const int renders = scene->renders;
		ASSERT_TRUE(loopUntil(game, [&] { return scene->renders >= renders + 3; }));
		expectNoGLError();
	}
	loose.unload();
}

// The axes every transform shares are drawn by the game while the debug switch is on, come back on
// the new context after each full-screen switch, and are built anew after a shut-down and a second
// start-up in the same process instead of being used freed.
TEST_F(GameWindowTest, TransformAxesFollowTheFullScreenSwitchAndANewStartUp) {
	auto* scene = new TwoColourScene(nullptr, {0, 0, 0}, {0, 0, 0});
	ASSERT_NE(Transform::transformIndicator, nullptr) << "built with the scene's first transform";
	{
		SplashlessGame game("only", scene, true);
		scene->game = &game;
		game.init();
		Transform::drawTransformIndicators = true;
		for (int toggle = 0; toggle < 2; ++toggle) {
			SCOPED_TRACE(toggle);
			game.toggleFullScreen();
			EXPECT_TRUE(Transform::transformShader->loaded);
			EXPECT_TRUE(glIsProgram(static_cast<GLuint>(Transform::transformShader->programId)));
			EXPECT_TRUE(glIsVertexArray(Transform::transformIndicator->vaoId));
			const int renders = scene->renders;
			ASSERT_TRUE(loopUntil(game, [&] { return scene->renders >= renders + 3; }));
			EXPECT_EQ(log.count(Log::Level::Warning), 0u) << log.texts(Log::Level::Warning).front();
			expectNoGLError();
		}
		Transform::drawTransformIndicators = false;
	}

	vesk::destruct();
	EXPECT_EQ(Transform::transformShader, nullptr);
	EXPECT_EQ(Transform::transformIndicator, nullptr);
	vesk::initialize();
	Transform root;
	ASSERT_NE(Transform::transformShader, nullptr);
	EXPECT_TRUE(glIsProgram(static_cast<GLuint>(Transform::transformShader->programId)));
	EXPECT_TRUE(glIsVertexArray(Transform::transformIndicator->vaoId));
	expectNoGLError();
}

// The full-screen switch gives the game a new GL context, in which GL names start over: a program,
// a vertex array or a texture may come back under the name an object had in the old context. The
// game's frame keeps no record of GL state across it (see render/GLStateRecord.h), and a mesh that
// was not loaded again on the new context is checked before it is drawn, not taken for valid.
TEST_F(GameWindowTest, SquaresComeOutTheSameOnEveryNewContextAndALeftOverMeshIsChecked) {
	auto* scene = new squares::TwoSquaresScene();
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
			squares::expectTinted(scene->left, "left");
			squares::expectTinted(scene->right, "right");
		}
		expectNoGLError();
	}
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);

	drawLoose = true;
	game.draw();
	EXPECT_TRUE(log.hasWarning("Mesh VAO is invalid")) << "the loose mesh was checked, not drawn blindly";
	squares::expectTinted(scene->right, "right, after the loose mesh");
	expectNoGLError();
	loose->vaoId = loose->vboId = loose->iboId = 0;
}
