#pragma once
// Scene: base of every scene that a Game holds by name, updates once per tick and draws once per
// drawn tick. Its content hangs below its child Transform. It knows its game, the input
// singletons, a list of cameras with one active camera and a list of lights; it takes the
// screenshot key, sets the depth and blending state from the render options and hands the active
// camera's matrices to the matrix stack before it renders its tree.
// Depends on core (Entity, Keyboard, Mouse, MatrixStack, RenderOptions, Log), render (Camera,
// Light), app/Game for screenshots, GL and GLFW.

#include "core/Entity.h"

#include <vector>

class Camera;
class Game;
class Keyboard;
class Light;
class Mouse;

class Scene : public Entity {
public:
	// The owning game; subclasses ask it for scene switches.
	Game* game;
	Mouse* mouse;
	Keyboard* keyboard;
	// The camera whose matrices render uses; none at first.
	Camera* activeCamera = nullptr;
	// The cameras cycleCamera walks, in insertion order. Pointers only: cameras and lights live in
	// the scene's tree, which deletes them.
	std::vector<Camera*> cameras;
	std::vector<Light*> lights;

	explicit Scene(Game* game);

	// F12 just pressed asks the game for a screenshot of this tick's picture, then the tree is
	// updated.
	void update(Step* step) override;
	// Depth test (GL_LEQUAL) and blending from the options, the lights into the options, the active
	// camera's matrices into the stack, then the tree. The stack has the same depth afterwards and
	// every light counts as uploaded.
	void render(MatrixStack* stack, RenderOptions* options) override;

	// Makes the camera after the active one active (after the last comes the first) and returns
	// the active camera. An empty list, or an active camera that is not listed, changes nothing.
	Camera* cycleCamera();
};
