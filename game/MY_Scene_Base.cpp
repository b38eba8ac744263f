#include "MY_Scene_Base.h"

#include "MY_ResourceManager.h"

#include "app/Game.h"
#include "content/AssetFont.h"
#include "content/Scenario.h"
#include "core/EngineState.h"
#include "core/JoystickVirtual.h"
#include "core/Keyboard.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "physics/BulletDebugDrawer.h"
#include "render/MousePerspectiveCamera.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ComponentShaderText.h"
#include "shader/ShaderComponentDiffuse.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentText.h"
#include "shader/ShaderComponentTexture.h"
#include "ui/UILayer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

const MY_Scene_Base* MY_Scene_Base::lastUpdatedScene = nullptr;
unsigned MY_Scene_Base::globalKeysJustDown = 0;

MY_Scene_Base::MY_Scene_Base(Game* game)
    : Scene(game), baseShader(new ComponentShaderBase(true)), textShader(new ComponentShaderText(true)),
      font(MY_ResourceManager::scenario->getFont("DEFAULT")->font), debugCamera(new MousePerspectiveCamera()),
      uiLayer(new UILayer(0.f, 0.f, 0.f, 0.f)), joystick(new JoystickVirtual()) {
	addLitTexturedComponents(baseShader);
	baseShader->compileShader();
	baseShader->name = "MY_Scene_Base base shader";

	textShader->textComponent->color = glm::vec4(0.f, 0.f, 0.f, 1.f);
	textShader->textComponent->makeDirty();
	textShader->name = "MY_Scene_Base text shader";

	cameras.push_back(debugCamera);
	childTransform->addChild(debugCamera, true)->translate(5.f, 1.5f, 22.5f);
	activeCamera = debugCamera;
	debugCamera->farClip = 1000.f;
	debugCamera->nearClip = 0.01f;
	debugCamera->yaw = 90.f;
	debugCamera->pitch = -10.f;

	baseShader->incrementReferenceCount();
	textShader->incrementReferenceCount();
}

MY_Scene_Base::~MY_Scene_Base() {
	if (lastUpdatedScene == this) {
		lastUpdatedScene = nullptr;
	}
	// The content tree goes first: its meshes release the base shader before the scene does.
	if (ownsChildTransform) {
		delete childTransform;
		childTransform = nullptr;
		ownsChildTransform = false;
	}
	baseShader->release();
	textShader->release();
	delete uiLayer;
	delete joystick;
}

void MY_Scene_Base::addLitTexturedComponents(ComponentShaderBase* shader) {
	shader->components.push_back(new ShaderComponentMVP(shader));
	shader->components.push_back(new ShaderComponentDiffuse(shader, false));
	shader->components.push_back(new ShaderComponentTexture(shader, -1.f));
}

void MY_Scene_Base::update(Step* step) {
	const MY_Scene_Base* previous = lastUpdatedScene;
	// The first tick this scene is updated after another scene was: the tick right after a switch.
	const bool firstTickAfterSwitch = previous != this;
	lastUpdatedScene = this;

	joystick->update(step);

	// The loop keeps the switching tick's edges for the next scene's first tick: there, a key
	// that was just pressed in the switching tick, in the scene left, has acted already. A key
	// first pressed in the first tick itself acts. (A scene deleted by its switch, which this game
	// never asks for, takes the record with it.)
	const unsigned leftOver = firstTickAfterSwitch && previous != nullptr ? globalKeysJustDown : 0u;
	const int globalKeys[] = {escapeKey, fullScreenKey, nextCameraKey, debugKey};
	globalKeysJustDown = 0;
	for (unsigned i = 0; i < 4; i++) {
		if (keyboard->keyJustDown(globalKeys[i])) {
			globalKeysJustDown |= 1u << i;
		}
	}
	const auto acts = [&](unsigned i) { return (globalKeysJustDown & ~leftOver & 1u << i) != 0; };

	if (acts(0)) {
		const auto menu = game->scenes.find(menuSceneKey);
		if (menu == game->scenes.end() || menu->second != this) {
			game->switchScene(menuSceneKey, false);
		}
	}
	if (acts(1)) {
		game->toggleFullScreen();
	}
	if (acts(2)) {
		cycleCamera();
	}
	if (acts(3)) {
		if (Transform::drawTransformIndicators) {
			disableDebug();
		} else {
			enableDebug();
		}
	}

	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	uiLayer->resize(0.f, static_cast<float>(width), 0.f, static_cast<float>(height));

	Scene::update(step);
	uiLayer->update(step);
}

void MY_Scene_Base::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	const glm::vec4& clear = renderOptions->clearColour;
	glClearColor(clear.r, clear.g, clear.b, clear.a);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	Scene::render(matrixStack, renderOptions);
	uiLayer->render(matrixStack, renderOptions);
}

void MY_Scene_Base::load() {
	// The text shader draws nothing of the tree, so no mesh loads it: its program belongs to the
	// context it was linked in and must be made again in a new one (after a full-screen switch).
	textShader->load();
	childTransform->load();
	NodeLoadable::load();
	uiLayer->load();
}

void MY_Scene_Base::unload() {
	uiLayer->unload();
	childTransform->unload();
	textShader->unload();
	NodeLoadable::unload();
}

void MY_Scene_Base::enableDebug() {
	Transform::drawTransformIndicators = true;
	uiLayer->debugDrawer->setDebugMode(debugDrawMode);
}

void MY_Scene_Base::disableDebug() {
	Transform::drawTransformIndicators = false;
	uiLayer->debugDrawer->setDebugMode(0);
}

void MY_Scene_Base::setCursorMode(int mode) {
	if (GLFWwindow* current = glfwGetCurrentContext()) {
		glfwSetInputMode(current, GLFW_CURSOR, mode);
	}
	vesk::cursorMode = mode;
}
