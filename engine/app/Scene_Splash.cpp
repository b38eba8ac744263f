/*
 * Shows one picture in the middle of the window for a set number of seconds, fading it in and out,
 * then asks the game to switch to nextSceneKey and delete this scene. The constructor builds a
 * textured shader with an alpha component, an orthographic camera and a plane. It also starts a
 * Timeout whose start, progress and complete events drive onStart, onProgress and onComplete. Each
 * tick, update fits the camera and the plane to the window, and render clears the screen to
 * clearColour before drawing.
 */
#include "app/Scene_Splash.h"

#include "app/Game.h"
#include "audio/OpenAL_Sound.h"
#include "core/EngineState.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Keyboard.h"
#include "core/RenderOptions.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/MeshInterface.h"
#include "render/OrthographicCamera.h"
#include "render/QuadMesh.h"
#include "render/Texture.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentAlpha.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

Scene_Splash::Scene_Splash(Game* game, Texture* texture, OpenAL_Sound* sound, float seconds, glm::vec3 clearColour)
    : Scene(game), clearColour(clearColour), sound(sound), texture(texture) {
	shader = new ComponentShaderBase(true);
	shader->components.push_back(new ShaderComponentMVP(shader));
	// No discard: the fade makes the whole picture transparent, not its edges.
	shader->components.push_back(new ShaderComponentTexture(shader, -1.f));
	alphaComponent = new ShaderComponentAlpha(shader, 0.f);
	shader->components.push_back(alphaComponent);
	shader->compileShader();
	shader->name = "Splash Scene base shader";

	// Its bounds follow the window at every update.
	orthoCamera = new OrthographicCamera(0, 0, 0, 0, -1000, 1000);
	childTransform->addChild(orthoCamera);
	cameras.push_back(orthoCamera);
	activeCamera = orthoCamera;
	orthoCamera->name = "Splash Scene ortho cam";

	plane = new MeshEntity(MeshFactory::getPlaneMesh(0.5f, 0.5f), shader, true);
	childTransform->addChild(plane);
	plane->mesh->addTexture(texture);

	timeout = new Timeout(seconds, [this](vesk::Event* event) { onComplete(event); });
	timeout->eventManager->addEventListener("progress", [this](vesk::Event* event) { onProgress(event); });
	timeout->eventManager->addEventListener("start", [this](vesk::Event* event) { onStart(event); });
	timeout->start();
	childTransform->addChild(timeout, false);

	// Each reference taken here is given back in the destructor, so the sound, texture and shader
	// stay alive as long as the scene; the sound may be null.
	if (sound != nullptr) {
		sound->incrementReferenceCount();
	}
	texture->incrementReferenceCount();
	shader->incrementReferenceCount();
}

Scene_Splash::~Scene_Splash() {
	if (sound != nullptr) {
		sound->release();
	}
	texture->release();
	shader->release();
}

// A progress event without a "progress" value counts as 0, the start of the fade.
float Scene_Splash::progressOf(vesk::Event* event) {
	const auto found = event->floatData.find("progress");
	return found != event->floatData.end() ? found->second : 0.f;
}

void Scene_Splash::setVerticalTextureOffset(float offset) {
	MeshInterface* mesh = plane->mesh;
	mesh->vertices[0].v = offset;
	mesh->vertices[1].v = offset;
	mesh->vertices[2].v = offset + 1.f;
	mesh->vertices[3].v = offset + 1.f;
	mesh->dirty = true;
}

void Scene_Splash::setAlpha(float alpha) {
	alphaComponent->alpha = alpha;
	alphaComponent->makeDirty();
}

void Scene_Splash::onStart(vesk::Event*) {
	started = true;
	texture->load();
	// A picture that could not be read has no size: it is shown as a square rather than divided
	// by zero.
	if (texture->width > 0 && texture->height > 0) {
		aspectRatio = static_cast<float>(texture->width) / static_cast<float>(texture->height);
	}
	if (sound != nullptr) {
		sound->play(false);
	}
}

void Scene_Splash::onProgress(vesk::Event* event) {
	const float p = progressOf(event);
	float alpha = 1.f;
	// The picture fades in over the first tenth and out over the last tenth: p = 0.05 gives alpha
	// 0.5, p = 0.5 gives 1, and p = 0.95 gives 0.5.
	if (p <= 0.1f) {
		alpha = 10.f * p;
	} else if (p >= 0.9f) {
		alpha = 10.f * (1.f - p);
	}
	setAlpha(alpha);
}

void Scene_Splash::onComplete(vesk::Event*) {
	// true deletes this splash at the switch; switchScene refuses an unknown nextSceneKey with a
	// warning, and the splash then stays current.
	game->switchScene(nextSceneKey, true);
}

void Scene_Splash::update(Step* step) {
	int width = 0;
	int height = 0;
	if (vesk::window != nullptr) {
		glfwGetWindowSize(vesk::window, &width, &height);
	}
	const float w = static_cast<float>(width);
	const float h = static_cast<float>(height);
	orthoCamera->left = 0.f;
	orthoCamera->right = w;
	orthoCamera->bottom = 0.f;
	orthoCamera->top = h;

	// A window of size 0 (minimised) shows nothing and has no shape to fit: the picture keeps the
	// fit it had.
	if (width > 0 && height > 0) {
		// The quad fits inside the window and keeps the picture's shape. A 16:9 picture (1.78) in
		// an 800x600 window (1.33) is the wider one, so the quad is 800 x 450; in a 1920x600
		// window it is about 1067 x 600.
		float quadWidth = h * aspectRatio;
		float quadHeight = h;
		if (aspectRatio > w / h) {
			quadWidth = w;
			quadHeight = w / aspectRatio;
		}
		Transform* holder = plane->firstParent();
		holder->scale(quadWidth, quadHeight, 1.f);
		holder->translate(w / 2.f, h / 2.f, 0.f, false);
	}

	// Releasing Enter after the picture has started ends the splash early: the sound stops, and
	// the timeout's complete event fires.
	if (started && keyboard->keyJustUp(GLFW_KEY_ENTER)) {
		if (sound != nullptr) {
			sound->stop();
		}
		timeout->eventManager->triggerEvent("complete");
	}

	Scene::update(step);
}

void Scene_Splash::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	// The clear colour goes into both the options and GL, and every buffer is cleared, so the
	// picture fades against clearColour.
	renderOptions->clearColour = glm::vec4(clearColour, 1.f);
	glClearColor(clearColour.r, clearColour.g, clearColour.b, 1.f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	Scene::render(matrixStack, renderOptions);
}

void Scene_Splash::load() {
	// The shader is only loaded when the scene is not loaded yet, so a second load does not load
	// it again.
	if (!loaded) {
		shader->load();
	}
	Scene::load();
}

void Scene_Splash::unload() {
	if (loaded) {
		shader->unload();
	}
	Scene::unload();
}
