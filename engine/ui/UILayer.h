#pragma once
// UILayer: the root of a screen-space user interface. A UI box the size of the window (the owner
// resizes it to the window's rectangle), drawn through its own orthographic camera over whatever
// the scene drew, with the depth test off. It owns the Bullet world in which each of its
// mouse-enabled boxes keeps a collider: every tick it casts a ray through the mouse position,
// perpendicular to the screen, and tests it against each such box on its own, so overlapping
// boxes are all under the mouse at once. The boxes turn the result into mouse events at their
// next update. It also owns the world's debug view, which stays its last child so it draws over
// every box.
// Depends on core (Mouse, Transform, render records), render/OrthographicCamera, shader (a
// composed shader of its own), physics (BulletWorld, BulletDebugDrawer) and ui/NodeUI.

#include "ui/NodeUI.h"

#include <btBulletDynamicsCommon.h>

class BulletDebugDrawer;
class ComponentShaderBase;
class OrthographicCamera;

class UILayer : public NodeUI {
public:
	// The mouse ray: (x, y, -1000) to (x, y, 1000) in window pixels from the bottom-left corner.
	btVector3 rayFrom;
	btVector3 rayTo;
	btTransform rayFromTransform;
	btTransform rayToTransform;
	// The result of the last box's ray test; reset before each test.
	btCollisionWorld::AllHitsRayResultCallback rayCallback;
	// Optional node whose first parent follows the mouse; not owned.
	NodeChild* mouseIndicator = nullptr;
	// Owned, below a Transform of its own that is not part of the layer's tree.
	OrthographicCamera* camera;
	// Owned through the layer's tree (its last child); the world's debug drawer.
	BulletDebugDrawer* debugDrawer;
	// "UILayer Shader", counted once by the layer; loaded and unloaded with it.
	ComponentShaderBase* shader;
	// The hit test walks every node of the tree instead of only the UI children.
	bool fullHitTest = false;

	// Needs a current GL context. The game builds it with (0, 0, 0, 0) and resizes it every tick.
	UILayer(float left, float right, float bottom, float top);
	~UILayer() override;

	// Takes the window's rectangle in pixels; the same bounds again change nothing. New bounds
	// resize the layer and make every node of it re-run its layout at its next update.
	void resize(float left, float right, float bottom, float top);

	// The layer's own update and that of its whole tree, then the picking for the next tick.
	void update(Step* step) override;
	// Draws the layer through its camera; the view, projection, model matrix, override shader and
	// depth test are as they were afterwards.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

	// Tests the mouse ray against the node (when it is a mouse-enabled UI node with a collider) and
	// against its UI children, or every node below it when fullHitTest is set.
	void hitTest(NodeChild* node);

private:
	// Puts rayCallback back to a fresh callback on rayFrom and rayTo, keeping the memory of its
	// lists so that picking allocates nothing in steady state.
	void resetRayCallback();
};
