/*
 * Builds the title scene and moves its clouds. The constructor adds two full-height centred square
 * pictures to the UI layer, the clouds before the menu picture, and keeps the clouds' mesh. On
 * each update, a released left button switches to the playing scene, creating it on the first
 * click only. Every cloudsPeriod ticks the update shifts the clouds' texture coordinates and marks
 * the mesh dirty.
 */
#include "MY_Scene_Menu.h"

#include "MY_ResourceManager.h"
#include "MY_Scene_Main.h"

#include "app/Game.h"
#include "content/AssetTexture.h"
#include "content/Scenario.h"
#include "core/Mouse.h"
#include "core/Step.h"
#include "render/MeshInterface.h"
#include "render/Plane.h"
#include "ui/UILayer.h"
#include "ui/VerticalLinearLayout.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <limits>

MY_Scene_Menu::MY_Scene_Menu(Game* game) : MY_Scene_Base(game) {
	cloudsMesh = addPicture("CLOUDS");
	addPicture("MENU");
}

MeshInterface* MY_Scene_Menu::addPicture(const char* id) {
	auto* layout = new VerticalLinearLayout(uiLayer->world);
	uiLayer->addChild(layout, true);
	layout->setRationalHeight(1.f, uiLayer);
	layout->setRationalWidth(1.f, uiLayer);
	layout->horizontalAlignment = 1;
	layout->verticalAlignment = 1;

	auto* picture = new NodeUI(uiLayer->world, false);
	layout->addChild(picture, true);
	picture->setRationalHeight(1.f, layout);
	picture->setSquareWidth(1.f);

	MeshInterface* mesh = picture->background->mesh;
	mesh->addTexture(MY_ResourceManager::scenario->getTexture(id)->texture);
	// Nearest-neighbour sampling keeps the texture's pixels sharp when scaled.
	mesh->scaleModeMin = GL_NEAREST;
	mesh->scaleModeMag = GL_NEAREST;
	return mesh;
}

void MY_Scene_Menu::update(Step* step) {
	if (mouse->justReleased.count(GLFW_MOUSE_BUTTON_LEFT) != 0) {
		// The playing scene is created once under mainSceneKey; later clicks switch to that same
		// scene.
		if (game->scenes.count(mainSceneKey) == 0) {
			game->scenes[mainSceneKey] = new MY_Scene_Main(game);
		}
		game->switchScene(mainSceneKey, false);
	}

	// With a period of 30 and a shift of 1/64, u gains 1 every 64 shifts, which is 1920 ticks.
	if (step->cycles % cloudsPeriod == 0) {
		float lowest = std::numeric_limits<float>::infinity();
		for (Vertex& vertex : cloudsMesh->vertices) {
			vertex.u += cloudsShift;
			lowest = std::min(lowest, vertex.u);
		}
		// The texture repeats: whole turns of u change nothing on screen, and taking them back keeps
		// the coordinates small enough for their steps to stay exact.
		if (lowest >= 1.f) {
			for (Vertex& vertex : cloudsMesh->vertices) {
				vertex.u -= 1.f;
			}
		}
		// Marks the mesh dirty so the shifted coordinates are used by the drawn mesh.
		cloudsMesh->dirty = true;
	}

	MY_Scene_Base::update(step);
}
