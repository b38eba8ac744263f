/*
 * Builds the root of a screen-space UI: the constructor creates a Bullet world, an orthographic
 * camera, a debug drawer and a textured shader, then hooks the drawer into both the world and the
 * tree. Each update runs the tree, keeps the drawer as the last child, and casts the mouse ray
 * against each mouse-enabled box one at a time. render swaps in the layer's camera with the depth
 * test off, then restores the previous GL and matrix state. The destructor tears things down in an
 * order that keeps the world alive until the tree that references it is gone.
 */
#include "ui/UILayer.h"

#include "core/MatrixStack.h"
#include "core/Mouse.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "physics/BulletDebugDrawer.h"
#include "physics/BulletWorld.h"
#include "render/OrthographicCamera.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"

#include <GL/glew.h>
#include <glm/vec2.hpp>

UILayer::UILayer(float left, float right, float bottom, float top)
    : NodeUI(new BulletWorld(glm::vec3(0.f, -9.8f, 0.f)), true), rayFrom(0.f, 0.f, -1000.f), rayTo(0.f, 0.f, 1000.f),
      rayCallback(rayFrom, rayTo) {
	// Identity rotations with origins at the ray's ends, as rayTestSingle takes transforms rather
	// than points.
	rayFromTransform.setIdentity();
	rayFromTransform.setOrigin(rayFrom);
	rayToTransform.setIdentity();
	rayToTransform.setOrigin(rayTo);
	mouseIndicator = nullptr;

	// Near and far planes of -1 and 1.
	camera = new OrthographicCamera(left, right, bottom, top, -1.f, 1.f);
	debugDrawer = new BulletDebugDrawer(world->world);

	shader = new ComponentShaderBase(true);
	shader->components.push_back(new ShaderComponentTexture(shader, -1.f));
	shader->components.push_back(new ShaderComponentMVP(shader));
	// The components are pushed first so that the compiled shader is built from both.
	shader->compileShader();
	shader->name = "UILayer Shader";
	fullHitTest = false;

	// This Transform is not in the layer's tree. The destructor reaches it through
	// camera->parents.front() and deletes it, and the camera is not deleted on its own.
	auto* cameraParent = new Transform();
	cameraParent->addChild(camera, false);
	camera->name = "UILayer Camera";

	debugDrawer->setDebugMode(0);
	world->world->setDebugDrawer(debugDrawer);
	childTransform->addChild(debugDrawer, false);

	// Alpha 0, so the scene drawn before the layer shows through.
	setBackgroundColour(0.f, 0.f, 0.f, 0.f);
	// Balanced by the release in the destructor.
	shader->incrementReferenceCount();
}

UILayer::~UILayer() {
	// The drawer goes with the tree: the world must not keep pointing at it.
	world->world->setDebugDrawer(nullptr);
	if (ownsChildTransform) {
		// Every UI node takes its body out of the world, which still exists.
		delete childTransform;
		childTransform = nullptr;
		// The Entity part would delete the tree a second time.
		ownsChildTransform = false;
	}
	// Deletes the camera's parent Transform created in the constructor.
	delete camera->parents.front();
	camera = nullptr;
	shader->release();
	shader = nullptr;
	// The world deletes the layer's own body with it; the body part then keeps away from both and
	// deletes only its shape.
	delete world;
	world = nullptr;
	body = nullptr;
}

void UILayer::resize(float left, float right, float bottom, float top) {
	// Exact comparison, so calling this every tick with the same window rectangle costs nothing
	// and keeps the layouts.
	if (left == camera->left && right == camera->right && bottom == camera->bottom && top == camera->top) {
		return;
	}
	camera->left = left;
	camera->right = right;
	camera->bottom = bottom;
	camera->top = top;
	// For example, (0, 1280, 0, 720) gives a layer 1280 by 720.
	setPixelWidth(right - left);
	setPixelHeight(top - bottom);
	invalidateLayout();
}

void UILayer::update(Step* step) {
	// The tree updates before picking, so boxes act on the previous tick's mouseOverThisFrame.
	NodeUI::update(step);
	camera->update(step);

	// Nodes added during the update can end up after the drawer, and the drawer must draw last.
	if (childTransform->children.empty() || childTransform->children.back() != debugDrawer) {
		// Adding it again moves it to the end.
		childTransform->addChild(debugDrawer, false);
	}

	// Read even when mouse picking is off, so the indicator still follows the mouse.
	const auto x = static_cast<float>(mouse->x);
	const auto y = static_cast<float>(mouse->y);
	if (mouseEnabled) {
		// A ray perpendicular to the screen through the mouse pixel. Its z range of ±1000 spans
		// the camera's -1 to 1 depth.
		rayFrom.setValue(x, y, -1000.f);
		rayTo.setValue(x, y, 1000.f);
		rayFromTransform.setIdentity();
		rayFromTransform.setOrigin(rayFrom);
		rayToTransform.setIdentity();
		rayToTransform.setOrigin(rayTo);
		resetRayCallback();
		// Starts at the layer itself, which is a UI node too.
		hitTest(this);
	}

	if (mouseIndicator != nullptr && !mouseIndicator->parents.empty()) {
		mouseIndicator->parents.front()->translate(x, y, 0.f, false);
	}
}

void UILayer::resetRayCallback() {
	rayCallback.m_rayFromWorld = rayFrom;
	rayCallback.m_rayToWorld = rayTo;
	// A fraction of 1 is the ray's end, so any hit along the ray counts.
	rayCallback.m_closestHitFraction = 1.f;
	rayCallback.m_collisionObject = nullptr;
	rayCallback.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
	rayCallback.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
	rayCallback.m_flags = 0;
	rayCallback.m_collisionObjects.resize(0);
	rayCallback.m_hitNormalWorld.resize(0);
	rayCallback.m_hitPointWorld.resize(0);
	rayCallback.m_hitFractions.resize(0);
}

void UILayer::hitTest(NodeChild* node) {
	if (NodeUI* box = node->ui) {
		if (box->mouseEnabled && box->shape != nullptr && box->body != nullptr) {
			// Reset for each box, so hasHit reflects only this box and overlapping boxes can all
			// be hit.
			resetRayCallback();
			// Tests this one object directly, with no broadphase query on the world.
			btCollisionWorld::rayTestSingle(rayFromTransform, rayToTransform, box->body, box->shape,
			                                box->body->getWorldTransform(), rayCallback);
			box->mouseOverThisFrame = rayCallback.hasHit();
		}
		if (!fullHitTest) {
			// Descends only through the contents' wrappers that hold UI children.
			for (NodeChild* wrapper : box->contents->children) {
				if (NodeUI* child = uiChildOf(wrapper)) {
					hitTest(child);
				}
			}
		}
	}
	if (fullHitTest) {
		// An Entity is reached through its childTransform; any other node is reached through the
		// children of its transform.
		if (auto* entity = dynamic_cast<Entity*>(node)) {
			hitTest(entity->childTransform);
		} else if (node->transform != nullptr) {
			for (NodeChild* child : node->transform->children) {
				hitTest(child);
			}
		}
	}
}

void UILayer::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	// Remembered, so the test is turned back on only if it was on before.
	const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
	glDisable(GL_DEPTH_TEST);
	Shader* overrideShader = renderOptions->overrideShader;

	// Copied because setCamera overwrites them.
	const glm::mat4 view = matrixStack->viewMatrix;
	const glm::mat4 projection = matrixStack->projectionMatrix;
	matrixStack->pushMatrix();
	matrixStack->setCamera(camera->getViewMatrix(), camera->getProjectionMatrix(glm::vec2(getWidth(), getHeight())));

	NodeUI::render(matrixStack, renderOptions);

	matrixStack->setCamera(view, projection);
	matrixStack->popMatrix();
	// NodeUI::render may change the override shader.
	renderOptions->overrideShader = overrideShader;
	if (depthTest == GL_TRUE) {
		glEnable(GL_DEPTH_TEST);
	}
}

void UILayer::load() {
	// Checked before NodeUI::load runs, so the shader loads only when the layer goes from unloaded
	// to loaded.
	if (!loaded) {
		shader->load();
	}
	NodeUI::load();
}

void UILayer::unload() {
	if (loaded) {
		shader->unload();
	}
	NodeUI::unload();
}
