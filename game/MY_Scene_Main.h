#pragma once
// MY_Scene_Main: the playing scene. A small diorama (environment, a pot with grass, clouds) seen
// by a camera that orbits its centre, with a watering can held in front of the camera. The scene
// is drawn at 64 x 64 pixels into an off-screen framebuffer, shown as the largest centred square
// of the window without smoothing. The wheel zooms; dragging with the left button sets the orbit
// speed (horizontal motion) and the camera's height (vertical motion). Above a set height the
// grass texture's offset rises and its hue returns to normal; once the camera has stayed at or
// below it for 1.5 seconds, offset and hue sink slowly.
// Depends on game/MY_Scene_Base, app (Game), core (Mouse, Timeout, events, Transform), render
// (framebuffer, render surface, cameras, light, mesh entities, shaders), shader (composed shader
// with UV offset and HSV), content (the scenario's meshes and textures), ui (UILayer), GL, GLFW.

#include "MY_Scene_Base.h"

class AssetMesh;
class ComponentShaderBase;
class MeshEntity;
class MeshInterface;
class PerspectiveCamera;
class RenderSurface;
class Shader;
class ShaderComponentHsv;
class ShaderComponentUvOffset;
class StandardFrameBuffer;
class Timeout;

namespace vesk {
class Event;
}

class MY_Scene_Main : public MY_Scene_Base {
public:
	// The picture's size in pixels and the colour it is cleared to.
	static constexpr int frameSize = 64;
	static constexpr float clearRed = 1.f, clearGreen = 0.f, clearBlue = 1.f, clearAlpha = 0.f;
	// Wheel zoom: the target's range and the easing of the distance toward it per tick.
	static constexpr float zoomTargetMin = 3.f, zoomTargetMax = 10.f, zoomEasing = 0.05f;
	static constexpr float distanceMin = 1.f, distanceMax = 10.f;
	// Dragging: speed easing per tick, height per pixel of vertical motion, their ranges.
	static constexpr float speedEasing = 0.1f;
	static constexpr float heightPerPixel = 0.025f;
	static constexpr float heightTargetMin = 1.f, heightTargetMax = 10.f, heightEasing = 0.1f;
	static constexpr float speedMin = -64.f, speedMax = 64.f;
	// Orbit radians per tick per unit of angularSpeed.
	static constexpr float orbitStep = 0.005f;
	// The grass: the height above which it is watered, the rates, the lowest hue, the offset range
	// and how long the camera must stay low before the grass dries again.
	static constexpr float wateringHeight = 6.5f;
	static constexpr float offsetRise = 0.001f, hueEasing = 0.1f, decayRate = 0.0001f;
	static constexpr float lowestHue = -25.f / 360.f;
	static constexpr float offsetMax = 0.5f;
	static constexpr double decayDelay = 1.5;
	// The render-surface shader's files: this base followed by ".vert" and ".frag".
	static constexpr const char* surfaceShaderBase = "assets/RenderSurface_1";

	// Read from the files of surfaceShaderBase; counted once by the scene.
	Shader* surfaceShader;
	// Draws the framebuffer's picture; counted once by the scene.
	RenderSurface* surface;
	// The 64 x 64 target; counted once by the scene.
	StandardFrameBuffer* frameBuffer;
	// The orbiting camera; lives in the content tree.
	PerspectiveCamera* camera;
	float distanceTarget = 5.f;
	// Orbit angle in radians, kept within [-pi, pi].
	float angle = 0.f;
	float distance = 5.f;
	float angularSpeed = 1.f;
	float height = 3.f;
	float heightTarget = 3.f;
	// The raw cursor position of the previous drag tick.
	float lastMouseX = 0.f;
	float lastMouseY = 0.f;
	// MVP, diffuse, texture, UV offset and HSV; counted once by the scene.
	ComponentShaderBase* grassShader;
	// Components of grassShader, owned by it.
	ShaderComponentUvOffset* grassUvOffset;
	ShaderComponentHsv* grassHsv;
	// Restarted by every tick above the watering height; lives in the content tree.
	Timeout* timeout;
	// The grass sinks back while set.
	bool grassDecays = true;
	// Content tree; the can hangs below the camera.
	MeshEntity* grass = nullptr;
	MeshEntity* can = nullptr;

	explicit MY_Scene_Main(Game* game);
	~MY_Scene_Main() override;

	void update(Step* step) override;
	// The scene and its UI layer into the 64 x 64 framebuffer, that picture as the window's
	// largest centred square, then the UI layer again into that square.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

	// The timeout's "complete" listener: the grass starts to dry, unless a tick above the
	// watering height restarted the timeout after the event was queued.
	void onTimeoutComplete(vesk::Event* event);

	// The viewport of the largest square centred in a window of width x height: x, y, side, side.
	static void squareViewport(int width, int height, int viewport[4]);

private:
	// The first mesh of the scenario's mesh asset id, or, for an asset without any mesh, an empty
	// mesh that draws nothing, after an error naming the asset.
	static MeshInterface* firstMesh(const char* id);
	// Makes the entity of id's mesh with its texture, hung below parent; returns it.
	MeshEntity* addMeshEntity(const char* id, Shader* shader, Transform* parent);
};
