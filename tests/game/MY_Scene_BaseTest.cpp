// What both game scenes share: the shaders, the debug camera, the UI layer, the global keys
// (also in the tick right after a switch), the debug switch, load and unload, and the release of
// the shaders when a scene goes.

#include "GameFixture.h"

#include "MY_Scene_Main.h"
#include "MY_Scene_Menu.h"

#include "app/Configuration.h"
#include "content/AssetFont.h"
#include "content/Scenario.h"
#include "physics/BulletDebugDrawer.h"
#include "render/MousePerspectiveCamera.h"
#include "render/OrthographicCamera.h"
#include "render/PerspectiveCamera.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ComponentShaderText.h"
#include "shader/ShaderComponentDiffuse.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentText.h"
#include "shader/ShaderComponentTexture.h"
#include "ui/UILayer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

using gamefixture::GameTest;

namespace {

constexpr int escape = GLFW_KEY_ESCAPE;
constexpr int f11 = GLFW_KEY_F11;
constexpr int one = GLFW_KEY_1;
constexpr int two = GLFW_KEY_2;

std::array<float, 4> layerBounds(const MY_Scene_Base& scene) {
	const OrthographicCamera* camera = scene.uiLayer->camera;
	return {camera->left, camera->right, camera->bottom, camera->top};
}

class SceneBaseTest : public GameTest {
protected:
	MY_Scene_Main* addMain() {
		auto* main = new MY_Scene_Main(game.get());
		game->scenes["main"] = main;
		return main;
	}

	// A tick of the scene that is not the first after a switch.
	void settle(MY_Scene_Base& scene) { tick(scene); }

	void press(std::initializer_list<int> keys) {
		for (int key : keys) {
			keyboard.keyDownListener(key);
		}
	}
};

} // namespace

TEST_F(SceneBaseTest, ConstructionSharesTheShadersTheDebugCameraAndAnUnsizedUILayer) {
	startGame();
	MY_Scene_Base scene(game.get());

	ComponentShaderBase* base = scene.baseShader;
	EXPECT_EQ(base->name, "MY_Scene_Base base shader");
	EXPECT_TRUE(base->isCompiled);
	EXPECT_EQ(base->referenceCount, 1);
	ASSERT_EQ(base->components.size(), 3u);
	EXPECT_NE(dynamic_cast<ShaderComponentMVP*>(base->components[0]), nullptr);
	auto* diffuse = dynamic_cast<ShaderComponentDiffuse*>(base->components[1]);
	ASSERT_NE(diffuse, nullptr);
	EXPECT_FALSE(diffuse->doubleSided);
	auto* texture = dynamic_cast<ShaderComponentTexture*>(base->components[2]);
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->alphaDiscardThreshold, -1.f);

	EXPECT_EQ(scene.textShader->name, "MY_Scene_Base text shader");
	EXPECT_EQ(scene.textShader->referenceCount, 1);
	EXPECT_EQ(scene.textShader->textComponent->color, glm::vec4(0.f, 0.f, 0.f, 1.f));
	EXPECT_TRUE(scene.textShader->textComponent->isDirty);
	EXPECT_EQ(scene.font, MY_ResourceManager::scenario->getFont("DEFAULT")->font);
	EXPECT_NE(scene.joystick, nullptr);

	ASSERT_EQ(scene.cameras, std::vector<Camera*>{scene.debugCamera});
	EXPECT_EQ(scene.activeCamera, scene.debugCamera);
	Transform* wrapper = scene.debugCamera->firstParent();
	ASSERT_NE(wrapper, nullptr);
	EXPECT_EQ(wrapper->firstParent(), scene.childTransform);
	EXPECT_EQ(wrapper->translationVector, glm::vec3(5.f, 1.5f, 22.5f));
	EXPECT_EQ(scene.debugCamera->yaw, 90.f);
	EXPECT_EQ(scene.debugCamera->pitch, -10.f);
	EXPECT_EQ(scene.debugCamera->roll, 0.f);
	EXPECT_EQ(scene.debugCamera->farClip, 1000.f);
	EXPECT_EQ(scene.debugCamera->nearClip, 0.01f);

	EXPECT_EQ(layerBounds(scene), (std::array<float, 4>{0, 0, 0, 0})) << "sized by the first update";
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);
}

TEST_F(SceneBaseTest, UILayerTakesTheWindowSizeEveryTick) {
	startGame();
	MY_Scene_Base scene(game.get());
	const struct { int width, height; } sizes[] = {{400, 300}, {400, 300}, {257, 611}, {1, 1}};
	for (const auto& size : sizes) {
		SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
		setWindowSize(size.width, size.height);
		const auto before = layerBounds(scene);
		tick(scene);
		EXPECT_EQ(layerBounds(scene), (std::array<float, 4>{0, float(size.width), 0, float(size.height)}));
		EXPECT_EQ(scene.uiLayer->getWidth(), size.width);
		EXPECT_EQ(scene.uiLayer->getHeight(), size.height);
		if (before == layerBounds(scene)) {
			EXPECT_FALSE(scene.uiLayer->layoutDirty) << "an unchanged window changes nothing";
		}
	}
}

TEST_F(SceneBaseTest, GlobalKeysOnEachScene) {
	const struct {
		const char* name;
		bool onMain;
		std::vector<int> keys;
		bool switchesToMenu;
		bool debugCameraActive; // after the tick
		bool debugOn;
	} cases[] = {
	    {"Escape on the title scene does nothing", false, {escape}, false, true, false},
	    {"Escape on the playing scene goes to the title scene", true, {escape}, true, false, false},
	    {"1 on the title scene keeps its only camera", false, {one}, false, true, false},
	    {"1 on the playing scene turns to the debug camera", true, {one}, false, true, false},
	    {"2 turns the debug drawing on", false, {two}, false, true, true},
	    {"all at once", true, {escape, one, two}, true, true, true},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		startGame();
		MY_Scene_Base* scene = dynamic_cast<MY_Scene_Base*>(game->currentScene);
		if (c.onMain) {
			scene = addMain();
		}
		settle(*scene);
		ASSERT_FALSE(game->switchingScene);
		for (int key : c.keys) {
			keyboard.keyDownListener(key);
		}
		scene->update(nextStep());
		EXPECT_EQ(game->switchingScene, c.switchesToMenu);
		if (c.switchesToMenu) {
			EXPECT_EQ(game->newSceneKey, "menu");
			EXPECT_FALSE(game->deleteOldScene);
		}
		EXPECT_EQ(scene->activeCamera == scene->debugCamera, c.debugCameraActive);
		EXPECT_EQ(Transform::drawTransformIndicators, c.debugOn);
		EXPECT_EQ(scene->uiLayer->debugDrawer->getDebugMode(), c.debugOn ? 0x4001 : 0);
		keyboard.pressed.clear();
		clearEdges();

		// The same keys again undo what they toggled.
		if (!c.switchesToMenu) {
			for (int key : c.keys) {
				keyboard.keyDownListener(key);
			}
			tick(*scene);
			EXPECT_EQ(scene->activeCamera, scene->cameras.back());
			EXPECT_FALSE(Transform::drawTransformIndicators);
			EXPECT_EQ(scene->uiLayer->debugDrawer->getDebugMode(), 0);
		}
		keyboard.pressed.clear();
		Transform::drawTransformIndicators = false;
		game.reset();
	}
}

// The loop keeps a switching tick's input edges for the next scene's first tick; the global
// keys act once all the same.
TEST_F(SceneBaseTest, KeysOfTheSwitchingTickDoNotActAgainInTheNextScene) {
	MY_Game& game = startGame();
	auto* menu = dynamic_cast<MY_Scene_Menu*>(game.currentScene);
	auto* main = addMain();
	game.switchScene("main", false);
	loopTick();
	ASSERT_EQ(game.currentScene, main);
	loopTick();
	loopTick();

	// Escape, 1 and 2 in one tick: the switch, the debug camera, the debug drawing.
	press({escape, one, two});
	loopTick();
	ASSERT_EQ(game.currentScene, menu);
	EXPECT_TRUE(keyboard.keyJustDown(two)) << "the edges are kept over the switch";
	EXPECT_TRUE(Transform::drawTransformIndicators);
	EXPECT_EQ(main->activeCamera, main->debugCamera);
	keyboard.pressed.clear();

	// The title scene's first tick sees them and leaves them alone.
	loopTick();
	EXPECT_TRUE(Transform::drawTransformIndicators);
	EXPECT_EQ(menu->uiLayer->debugDrawer->getDebugMode(), 0);
	EXPECT_FALSE(game.switchingScene);

	// The title scene's own key 2 then switches the process-wide drawing off, by that switch alone.
	press({two});
	loopTick();
	EXPECT_FALSE(Transform::drawTransformIndicators);
	EXPECT_EQ(main->uiLayer->debugDrawer->getDebugMode(), 0x4001) << "the other scene keeps its mode";
	EXPECT_EQ(menu->uiLayer->debugDrawer->getDebugMode(), 0);
	keyboard.pressed.clear();

	// A click back to the playing scene counts in the same way: its first tick takes no key.
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	press({one});
	loopTick();
	ASSERT_EQ(game.currentScene, main);
	EXPECT_EQ(main->activeCamera, main->debugCamera) << "key 1 of the title tick acted there only";
	loopTick();
	EXPECT_EQ(main->activeCamera, main->debugCamera);
	keyboard.pressed.clear();
	press({one});
	loopTick();
	EXPECT_EQ(main->activeCamera, main->camera);
	keyboard.pressed.clear();
}

// A key first pressed in the first tick after a switch (it comes in with that tick's events) is a
// new press: it acts there, whether the switch came from a click or from Escape.
TEST_F(SceneBaseTest, AKeyFirstPressedInTheFirstTickAfterASwitchActs) {
	MY_Game& game = startGame();
	auto* menu = dynamic_cast<MY_Scene_Menu*>(game.currentScene);
	loopTick();
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	loopTick();
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	loopTick();
	auto* main = dynamic_cast<MY_Scene_Main*>(game.currentScene);
	ASSERT_NE(main, nullptr);
	press({one});
	loopTick();
	EXPECT_EQ(main->activeCamera, main->debugCamera) << "key 1 in the playing scene's first tick";
	keyboard.pressed.clear();
	loopTick();

	press({escape});
	loopTick();
	ASSERT_EQ(game.currentScene, menu);
	keyboard.pressed.clear();
	press({two});
	loopTick();
	EXPECT_TRUE(Transform::drawTransformIndicators) << "key 2 in the title scene's first tick";
	keyboard.pressed.clear();
}

TEST_F(SceneBaseTest, FullScreenKeyMakesANewWindowAndTheScenesWorkInItsContext) {
	MY_Game& game = startGame();
	auto* main = addMain();
	game.switchScene("main", false);
	loopTick();
	loopTick();
	ASSERT_FALSE(Configuration.fullscreen);

	// A full-screen window is shown, and other programs on the display may take its focus: from
	// here on the game is updated without polling the window's events.
	auto gameTick = [&] {
		vesk::inputActive = true;
		game.update(nextStep());
		clearEdges();
	};
	press({f11});
	gameTick();
	keyboard.pressed.clear();
	EXPECT_TRUE(Configuration.fullscreen);
	EXPECT_NE(glfwGetWindowMonitor(vesk::window), nullptr);
	// The text shaders draw nothing in the tree, yet hold programs of the new context.
	for (MY_Scene_Base* scene :
	     {static_cast<MY_Scene_Base*>(main), dynamic_cast<MY_Scene_Base*>(game.scenes["menu"])}) {
		ASSERT_TRUE(scene->textShader->loaded);
		EXPECT_EQ(glIsProgram(static_cast<GLuint>(scene->textShader->programId)), GL_TRUE);
	}
	EXPECT_EQ(glIsProgram(static_cast<GLuint>(main->surfaceShader->programId)), GL_TRUE);
	// A full screen keeps the monitor's mode: not squared.
	const auto full = windowSize();
	ASSERT_NE(full.first, full.second);
	gameTick();
	gameTick();
	EXPECT_EQ(windowSize(), full);

	press({f11});
	gameTick();
	keyboard.pressed.clear();
	EXPECT_FALSE(Configuration.fullscreen);
	EXPECT_EQ(glfwGetWindowMonitor(vesk::window), nullptr);
	EXPECT_NE(vesk::window, nullptr);
	gameTick();
	EXPECT_EQ(windowSize(), std::make_pair(gamefixture::windowHeight, gamefixture::windowHeight));
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
}

TEST_F(SceneBaseTest, UnloadAndLoadTakeTheTextShaderAndTheUILayerAlong) {
	startGame();
	MY_Scene_Base scene(game.get());
	scene.load();
	EXPECT_TRUE(scene.loaded);
	EXPECT_TRUE(scene.textShader->loaded);
	EXPECT_TRUE(scene.uiLayer->loaded);
	scene.unload();
	EXPECT_FALSE(scene.loaded);
	EXPECT_FALSE(scene.textShader->loaded);
	EXPECT_EQ(scene.textShader->programId, -1);
	EXPECT_FALSE(scene.uiLayer->loaded);
	scene.load();
	EXPECT_TRUE(scene.loaded);
	EXPECT_TRUE(scene.textShader->loaded);
	EXPECT_EQ(glIsProgram(static_cast<GLuint>(scene.textShader->programId)), GL_TRUE);
	EXPECT_TRUE(scene.uiLayer->loaded);
}

TEST_F(SceneBaseTest, DeletingASceneReleasesItsShadersOnceEachAfterItsTree) {
	startGame();
	for (bool playing : {false, true}) {
		SCOPED_TRACE(playing ? "playing scene" : "shared base");
		MY_Scene_Base* scene = playing ? new MY_Scene_Main(game.get()) : new MY_Scene_Base(game.get());
		ComponentShaderBase* base = scene->baseShader;
		ComponentShaderText* text = scene->textShader;
		// The playing scene's four meshes other than the grass hold the base shader too.
		EXPECT_EQ(base->referenceCount, playing ? 5 : 1);
		base->incrementReferenceCount();
		text->incrementReferenceCount();
		delete scene;
		EXPECT_EQ(base->referenceCount, 1);
		EXPECT_EQ(text->referenceCount, 1);
		base->release();
		text->release();
	}
}
