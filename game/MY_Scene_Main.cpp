/*
 * Builds the playing scene's tree and GL objects, then each tick turns mouse input into camera
 * motion and grass changes, and draws through a small off-screen picture. The constructor counts
 * the surface shader, surface, framebuffer and grass shader once each, and the destructor releases
 * those four. update moves the camera's parent and edits the grass components, runs the base
 * update, and only then aims camera and can, so render uses that aim. render fills the
 * framebuffer, then shows it through the surface in a centred square. update and the timeout's
 * listener share grassDecays: update clears it on every high tick, the listener sets it.
 */
#include "MY_Scene_Main.h"

#include "MY_ResourceManager.h"

#include "app/Game.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/Scenario.h"
#include "core/EngineState.h"
#include "core/Log.h"
#include "core/Mouse.h"
#include "core/RenderOptions.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "render/DirectionalLight.h"
#include "render/FrameBufferInterface.h"
#include "render/MeshEntity.h"
#include "render/PerspectiveCamera.h"
#include "render/RenderSurface.h"
#include "render/Shader.h"
#include "render/StandardFrameBuffer.h"
#include "render/Texture.h"
#include "render/TriMesh.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentHsv.h"
#include "shader/ShaderComponentUvOffset.h"
#include "ui/UILayer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The point the camera looks at and the can turns to.
const glm::vec3 centre(0.f, 1.5f, 0.f);
const glm::vec3 worldUp(0.f, 1.f, 0.f);
constexpr double pi = 3.14159265358979323846;

} // namespace

MY_Scene_Main::MY_Scene_Main(Game* game)
    : MY_Scene_Base(game), surfaceShader(new Shader(surfaceShaderBase, false, true)),
      surface(new RenderSurface(surfaceShader)), frameBuffer(new StandardFrameBuffer(true)),
      camera(new PerspectiveCamera()), grassShader(new ComponentShaderBase(true)),
      grassUvOffset(new ShaderComponentUvOffset(grassShader)),
      grassHsv(new ShaderComponentHsv(grassShader, 0.f, 1.f, 1.f)),
      timeout(new Timeout(decayDelay, [this](vesk::Event* event) { onTimeoutComplete(event); })) {
	surface->incrementReferenceCount();
	surfaceShader->incrementReferenceCount();
	frameBuffer->incrementReferenceCount();
	// Nearest filtering keeps the 64 x 64 picture's pixels sharp when it is scaled up to the
	// window's square.
	surface->scaleModeMin = GL_NEAREST;
	surface->scaleModeMag = GL_NEAREST;

	addLitTexturedComponents(grassShader);
	grassShader->components.push_back(grassUvOffset);
	grassShader->components.push_back(grassHsv);
	// Compiled only after all five components are pushed, so the program is built with the UV
	// offset and HSV as well.
	grassShader->compileShader();
	grassShader->incrementReferenceCount();
	grassShader->name = "grass shader";

	childTransform->addChild(camera, true);
	cameras.push_back(camera);
	activeCamera = camera;

	auto* light = new DirectionalLight(glm::vec3(1.f, 1.f, 1.f), 0.99999f);
	childTransform->addChild(light, true)->translate(1.f, 1.f, 1.f);
	lights.push_back(light);

	addMeshEntity("CLOUDS", baseShader, childTransform);
	addMeshEntity("ENVIRONMENT", baseShader, childTransform);
	addMeshEntity("POT", baseShader, childTransform);
	// Only the grass uses grassShader, so only its texture offset and hue change with the camera's
	// height.
	grass = addMeshEntity("GRASS", grassShader, childTransform);
	can = addMeshEntity("CAN", baseShader, camera->childTransform);

	childTransform->addChild(timeout, false);

	setCursorMode(GLFW_CURSOR_NORMAL);
}

MY_Scene_Main::~MY_Scene_Main() {
	grassShader->release();
	surface->release();
	surfaceShader->release();
	frameBuffer->release();
}

// A null asset and an asset without meshes both fall back to an empty TriMesh, so the caller
// always gets a mesh to texture; of several meshes only the first is shown.
MeshInterface* MY_Scene_Main::firstMesh(const char* id) {
	AssetMesh* asset = MY_ResourceManager::scenario->getMesh(id);
	if (asset != nullptr && !asset->meshes.empty()) {
		return asset->meshes.front();
	}
	Log::error(std::string("Mesh \"") + id + "\"" + Scenario::inFile(MY_ResourceManager::scenario) +
	           " has no mesh to show; it is left out of the scene.");
	return new TriMesh(true);
}

MeshEntity* MY_Scene_Main::addMeshEntity(const char* id, Shader* shader, Transform* parent) {
	MeshInterface* mesh = firstMesh(id);
	auto* entity = new MeshEntity(mesh, shader, true);
	// Each mesh id must also be a texture id of the scenario, since the texture asset is
	// dereferenced without a check.
	mesh->addTexture(MY_ResourceManager::scenario->getTexture(id)->texture);
	mesh->scaleModeMin = GL_NEAREST;
	mesh->scaleModeMag = GL_NEAREST;
	parent->addChild(entity, true);
	return entity;
}

void MY_Scene_Main::update(Step* step) {
	// The surface shader's clock, when its program has one.
	if (surfaceShader->programId != -1) {
		// glUniform writes to the bound program, so it is bound first; a program without a "time"
		// uniform gives location -1 and is skipped.
		const GLuint program = static_cast<GLuint>(surfaceShader->programId);
		glUseProgram(program);
		const GLint time = glGetUniformLocation(program, "time");
		if (time != -1) {
			glUniform1f(time, static_cast<float>(step->time));
		}
	}

	// Zoom.
	distanceTarget = static_cast<float>(distanceTarget - mouse->scrollDelta);
	distanceTarget = std::clamp(distanceTarget, zoomTargetMin, zoomTargetMax);
	// The distance closes 5% of the gap per tick: from 5 toward 4 it becomes 4.95.
	distance += (distanceTarget - distance) * zoomEasing;
	distance = std::clamp(distance, distanceMin, distanceMax);

	// Dragging: the horizontal motion becomes the orbit speed, the vertical one moves the height.
	if (mouse->pressed.count(GLFW_MOUSE_BUTTON_LEFT) != 0) {
		// On the press tick the cursor is only captured and its position recorded, so the first
		// delta is not measured from a stale position.
		if (mouse->justPressed.count(GLFW_MOUSE_BUTTON_LEFT) != 0) {
			setCursorMode(GLFW_CURSOR_DISABLED);
		} else {
			// The speed eases 10% toward the pixels moved this tick: at speed 1 a 21-pixel move
			// gives 1 + (21 - 1) * 0.1 = 3.
			angularSpeed = static_cast<float>(angularSpeed + ((mouse->lastRawX - lastMouseX) - angularSpeed) *
			                                                     static_cast<double>(speedEasing));
			// Moving the cursor down (larger y) lowers the target: 40 pixels lower it by 1.
			heightTarget =
			    static_cast<float>(heightTarget - (mouse->lastRawY - lastMouseY) * static_cast<double>(heightPerPixel));
		}
		lastMouseX = static_cast<float>(mouse->lastRawX);
		lastMouseY = static_cast<float>(mouse->lastRawY);
	}
	if (mouse->justReleased.count(GLFW_MOUSE_BUTTON_LEFT) != 0) {
		setCursorMode(GLFW_CURSOR_NORMAL);
	}
	heightTarget = std::clamp(heightTarget, heightTargetMin, heightTargetMax);
	angularSpeed = std::clamp(angularSpeed, speedMin, speedMax);
	height += (heightTarget - height) * heightEasing;

	// Orbit. The angle is taken back by whole turns once it passes half a turn, so that a long
	// orbit keeps its precision.
	double nextAngle = angle + step->deltaTimeCorrection * static_cast<double>(orbitStep) * angularSpeed;
	if (std::abs(nextAngle) > pi) {
		// Past pi, 3.2 becomes 3.2 - 2 pi, about -3.083; at speed 1 and a correction of 1 the
		// angle grows 0.005 per tick.
		nextAngle = std::remainder(nextAngle, 2 * pi);
	}
	angle = static_cast<float>(nextAngle);
	// At angle 0 the camera's parent sits at (0, height, distance), on the positive z side of the
	// centre.
	camera->firstParent()->translate(distance * std::sin(angle), height, distance * std::cos(angle), false);

	// The grass.
	if (height > wateringHeight) {
		grassUvOffset->yOffset += offsetRise;
		// The hue closes 10% of its gap to 0 per tick: the lowest hue, about -0.069, becomes about
		// -0.062.
		grassHsv->hue += (0.f - grassHsv->hue) * hueEasing;
		grassUvOffset->makeDirty();
		grassHsv->makeDirty();
		// Only the timeout's completion sets this again, once the camera has stayed low long
		// enough.
		grassDecays = false;
		// The waiting starts again.
		timeout->restart();
	} else if (grassDecays) {
		// At 0.0001 per tick the offset falls from 0.5 to 0 in 5000 ticks, while the hue stops at
		// -25/360.
		grassUvOffset->yOffset -= decayRate;
		grassHsv->hue = std::max(grassHsv->hue - decayRate, lowestHue);
		grassUvOffset->makeDirty();
		grassHsv->makeDirty();
	}
	// The clamp bounds both the rise and the decay, so the offset stays in [0, 0.5].
	grassUvOffset->yOffset = std::clamp(grassUvOffset->yOffset, 0.f, offsetMax);

	// The base update handles the global keys, which may ask for a switch, so the check below sees
	// this tick's request.
	MY_Scene_Base::update(step);

	// Leaving in the middle of a drag must not leave the next scene without a cursor.
	if (game->switchingScene) {
		const auto next = game->scenes.find(game->newSceneKey);
		if (next != game->scenes.end() && next->second != this) {
			setCursorMode(GLFW_CURSOR_NORMAL);
		}
	}

	// The can faces the centre; the camera aims there (its own update aimed along its axes).
	can->childTransform->lookAt(centre, worldUp, 1.f);
	camera->lookAtSpot = centre;
	const glm::vec3 position = camera->getWorldPos(0);
	// Left unnormalised: its length is the camera's distance to the centre, so the can's forward
	// offset below grows with it.
	camera->forwardVectorRotated = camera->lookAtSpot - position;
	const glm::vec3& forward = camera->forwardVectorRotated;
	// Forward turned a quarter turn in the horizontal plane: forward (0, 0, -1) gives right (1, 0,
	// 0).
	camera->rightVectorRotated = glm::vec3(-forward.z, 0.f, forward.x);

	// The can sits to the right of, ahead of and below the camera.
	can->childTransform->translate(camera->rightVectorRotated * (0.5f * (1.2f - 0.1f * height)) +
	                                   forward * ((0.75f * distanceTarget + height) * 0.025f) -
	                                   camera->upVectorRotated * 1.5f,
	                               false);
}

// For 800 x 600 the side is 600 and the offset 100, giving (100, 0, 600, 600); 600 x 800 gives (0,
// 100, 600, 600); a square window gives offset 0.
void MY_Scene_Main::squareViewport(int width, int height, int viewport[4]) {
	const int side = std::min(width, height);
	const int offset = (std::max(width, height) - side) / 2;
	viewport[0] = width >= height ? offset : 0;
	viewport[1] = width >= height ? 0 : offset;
	viewport[2] = side;
	viewport[3] = side;
}

void MY_Scene_Main::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);

	// Resized only when either side differs from 64, so a matching framebuffer is left as it is.
	if (frameBuffer->width != unsigned(frameSize) || frameBuffer->height != unsigned(frameSize)) {
		frameBuffer->resize(frameSize, frameSize);
	}
	glViewport(0, 0, frameSize, frameSize);
	// The options carry the same viewport as GL, so the two agree during Scene::render.
	renderOptions->viewPortX = 0;
	renderOptions->viewPortY = 0;
	renderOptions->viewPortWidth = frameSize;
	renderOptions->viewPortHeight = frameSize;
	renderOptions->clearColour = glm::vec4(clearRed, clearGreen, clearBlue, clearAlpha);

	frameBuffer->bindFramebuffer();
	glClearColor(clearRed, clearGreen, clearBlue, clearAlpha);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	Scene::render(matrixStack, renderOptions);
	uiLayer->render(matrixStack, renderOptions);
	// Restores the target bound before bindFramebuffer, so the square is drawn there and not into
	// the picture.
	FrameBufferInterface::popFramebuffer();

	int square[4];
	squareViewport(width, height, square);
	glViewport(square[0], square[1], square[2], square[3]);
	renderOptions->viewPortX = square[0];
	renderOptions->viewPortY = square[1];
	renderOptions->viewPortWidth = square[2];
	renderOptions->viewPortHeight = square[3];
	// The surface draws the framebuffer's first channel into the square viewport set above.
	surface->render(frameBuffer->channelAt(0).id);
	uiLayer->render(matrixStack, renderOptions);
}

void MY_Scene_Main::load() {
	// The base load goes first; unload runs the same steps in reverse order.
	MY_Scene_Base::load();
	surface->load();
	frameBuffer->load();
}

void MY_Scene_Main::unload() {
	frameBuffer->unload();
	surface->unload();
	MY_Scene_Base::unload();
}

void MY_Scene_Main::onTimeoutComplete(vesk::Event*) {
	// A tick above the watering height may have restarted the timeout after its "complete" was
	// queued: that event is stale and the waiting goes on.
	if (timeout->isComplete) {
		grassDecays = true;
	}
}
