// The title scene: its two pictures as centred squares as high as the window, the click that
// starts the playing scene once and resumes it afterwards, and the drifting clouds.

#include "GameFixture.h"

#include "MY_Scene_Main.h"
#include "MY_Scene_Menu.h"

#include "content/AssetTexture.h"
#include "content/Scenario.h"
#include "render/MeshInterface.h"
#include "render/Plane.h"
#include "ui/UILayer.h"
#include "ui/VerticalLinearLayout.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

using gamefixture::GameTest;

namespace {

class TitleSceneTest : public GameTest {
protected:
	MY_Scene_Menu* menu = nullptr;

	MY_Scene_Menu& title() {
		startGame();
		menu = dynamic_cast<MY_Scene_Menu*>(game->currentScene);
		return *menu;
	}

	// The UI children of a UI node, in order.
	static std::vector<NodeUI*> uiChildren(NodeUI* node) {
		std::vector<NodeUI*> children;
		for (NodeChild* wrapper : node->contents->children) {
			children.push_back(NodeUI::uiChildOf(wrapper));
		}
		return children;
	}

	std::vector<float> cloudsU() const {
		std::vector<float> u;
		for (const Vertex& vertex : menu->cloudsMesh->vertices) {
			u.push_back(vertex.u);
		}
		return u;
	}

	void click() {
		mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
		mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	}
};

} // namespace

TEST_F(TitleSceneTest, CloudsBehindTheMenuPictureBothCentredSquaresAsHighAsTheWindow) {
	MY_Scene_Menu& scene = title();
	const std::vector<NodeUI*> layouts = uiChildren(scene.uiLayer);
	ASSERT_EQ(layouts.size(), 2u);
	const char* ids[] = {"CLOUDS", "MENU"};
	for (int i = 0; i < 2; i++) {
		SCOPED_TRACE(ids[i]);
		auto* layout = dynamic_cast<VerticalLinearLayout*>(layouts[i]);
		ASSERT_NE(layout, nullptr);
		EXPECT_EQ(layout->horizontalAlignment, 1);
		EXPECT_EQ(layout->verticalAlignment, 1);
		const std::vector<NodeUI*> pictures = uiChildren(layout);
		ASSERT_EQ(pictures.size(), 1u);
		NodeUI* picture = pictures[0];
		EXPECT_FALSE(picture->mouseEnabled);
		MeshInterface* mesh = picture->background->mesh;
		ASSERT_EQ(mesh->textures.size(), 1u);
		EXPECT_EQ(mesh->textures[0], MY_ResourceManager::scenario->getTexture(ids[i])->texture);
		EXPECT_EQ(mesh->scaleModeMin, static_cast<GLenum>(GL_NEAREST));
		EXPECT_EQ(mesh->scaleModeMag, static_cast<GLenum>(GL_NEAREST));
		if (i == 0) {
			EXPECT_EQ(mesh, scene.cloudsMesh);
		}
	}

	// A window that is not square, in both directions: the pictures follow its height.
	const struct { int width, height; } windows[] = {{400, 300}, {300, 500}};
	for (const auto& window : windows) {
		SCOPED_TRACE(testing::Message() << window.width << " x " << window.height);
		setWindowSize(window.width, window.height);
		tick(scene);
		tick(scene);
		for (NodeUI* layout : layouts) {
			EXPECT_FLOAT_EQ(layout->getWidth(), window.width);
			EXPECT_FLOAT_EQ(layout->getHeight(), window.height);
			NodeUI* picture = uiChildren(layout)[0];
			EXPECT_FLOAT_EQ(picture->getHeight(), window.height);
			EXPECT_FLOAT_EQ(picture->getWidth(), window.height);
			// Centred: the picture's corner in window pixels.
			const glm::vec3 corner = picture->getWorldPos(0);
			EXPECT_NEAR(corner.x, (window.width - window.height) / 2.f, 0.5f);
			EXPECT_NEAR(corner.y, 0.f, 0.5f);
		}
	}
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);
}

TEST_F(TitleSceneTest, AReleaseCreatesThePlayingSceneOnceAndLaterReleasesResumeIt) {
	MY_Game& game = startGame();
	menu = dynamic_cast<MY_Scene_Menu*>(game.currentScene);
	loopTick();

	// A press alone does nothing.
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	loopTick();
	EXPECT_EQ(game.scenes.count("main"), 0u);
	EXPECT_EQ(game.currentScene, menu);

	// The release, wherever the cursor is.
	mouse.lastRawX = mouse.x = -50;
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	loopTick();
	ASSERT_EQ(game.scenes.count("main"), 1u);
	auto* main = dynamic_cast<MY_Scene_Main*>(game.scenes.at("main"));
	ASSERT_NE(main, nullptr);
	EXPECT_EQ(game.currentScene, main);
	EXPECT_EQ(game.scenes.count("menu"), 1u) << "the title scene stays";
	EXPECT_FALSE(main->loaded) << "the title scene does not load it";

	// The playing scene moves on; Escape, then a click on the title scene, brings it back as it was.
	main->heightTarget = 8;
	for (int i = 0; i < 20; i++) {
		loopTick();
	}
	keyboard.keyDownListener(GLFW_KEY_ESCAPE);
	loopTick();
	keyboard.pressed.clear();
	ASSERT_EQ(game.currentScene, menu);
	const float height = main->height;
	loopTick();
	click();
	loopTick();
	EXPECT_EQ(game.currentScene, main);
	EXPECT_EQ(game.scenes.at("main"), main) << "the same playing scene";
	EXPECT_EQ(main->height, height);
	EXPECT_EQ(main->heightTarget, 8.f);
	EXPECT_EQ(game.scenes.size(), 2u);
}

// In the tick of the click the title scene's own update runs to its end: the clouds shift on a
// thirtieth tick even when it is also the tick of the click.
TEST_F(TitleSceneTest, CloudsShiftBy1Over64EveryThirtiethTickAndWrapAroundWholeTurns) {
	MY_Scene_Menu& scene = title();
	const std::vector<float> start = cloudsU();
	ASSERT_FALSE(start.empty());
	EXPECT_EQ(*std::min_element(start.begin(), start.end()), 0.f);
	step.cycles = 0;
	int shifts = 0;
	for (int tick = 1; tick <= 30 * 70; tick++) {
		scene.cloudsMesh->dirty = false;
		if (tick == 30) {
			click();
		}
		this->tick(scene);
		const bool shifted = tick % 30 == 0;
		shifts += shifted ? 1 : 0;
		ASSERT_EQ(scene.cloudsMesh->dirty, shifted) << "tick " << tick;
		const std::vector<float> u = cloudsU();
		for (size_t i = 0; i < u.size(); i++) {
			// Whole turns are taken back, so the coordinates stay small and their steps exact.
			const float expected = start[i] + (shifts % 64) / 64.f;
			ASSERT_EQ(u[i], expected) << "tick " << tick << ", vertex " << i;
		}
		if (tick == 30) {
			EXPECT_TRUE(game->switchingScene) << "the click of the same tick";
			EXPECT_EQ(game->newSceneKey, "main");
		}
	}
	EXPECT_EQ(shifts, 70);
}
