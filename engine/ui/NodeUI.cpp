/*
 * Implements the UI box. The constructor builds the margin, background and padding layers and, for
 * the first box, the shared shader. The sizing methods measure UIUnits per axis through Axis and
 * push each change down to every UI child. update turns queued events, a dirty layout and the
 * layer's hit flag into a re-measure, a collider rebuild and mouse events. render draws the
 * subtree directly or through renderFrame's framebuffer texture. layoutDirty and updateRenderFrame
 * are the shared flags: invalidateLayout sets both down the subtree, update clears the first after
 * autoResize, and each render path clears the second.
 */
#include "ui/NodeUI.h"

#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/Mouse.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/FBOTexture.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/OrthographicCamera.h"
#include "render/Plane.h"
#include "render/QuadMesh.h"
#include "render/StandardFrameBuffer.h"
#include "render/TriMesh.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentAlpha.h"
#include "shader/ShaderComponentDepthOffset.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"
#include "shader/ShaderComponentTint.h"

#include <GL/glew.h>
#include <btBulletDynamicsCommon.h>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

// This is a reference bound to Plane's static, so assigning through it in buildBackgroundShader or
// releaseShared changes the pointer that every later Plane reads.
Shader*& NodeUI::backgroundShader = Plane::backgroundShader;
ShaderComponentTint* NodeUI::backgroundTint = nullptr;
ShaderComponentAlpha* NodeUI::backgroundAlpha = nullptr;
MeshInterface* NodeUI::colliderMesh = nullptr;

namespace {
// Below this a padding is 0 pixels and a scroll is no scroll (2^-23).
constexpr float smallestMeasure = 1.1920929e-7f;
// Up to this a padding is a ratio of its reference.
constexpr float largestRatio = 1.00001f;

// The corners of the background quad, as the collider's six points take them.
constexpr float colliderCorners[6][2] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}};
} // namespace

void NodeUI::buildBackgroundShader() {
	auto* shader = new ComponentShaderBase(true);
	// This is the single count held by the static; releaseShared gives it back.
	shader->incrementReferenceCount();
	shader->components.push_back(new ShaderComponentMVP(shader));
	shader->components.push_back(new ShaderComponentTexture(shader, -1.f));
	// The tint and alpha components are kept in statics so that setBackgroundTint can change them
	// for each box without searching the component list.
	backgroundTint = new ShaderComponentTint(shader, 0.f, 0.f, 0.f);
	shader->components.push_back(backgroundTint);
	backgroundAlpha = new ShaderComponentAlpha(shader, 1.f);
	shader->components.push_back(backgroundAlpha);
	shader->components.push_back(new ShaderComponentDepthOffset(shader));
	shader->compileShader();
	shader->name = "NodeUI background shader";
	// Assigned last, through the reference, so Plane::backgroundShader is set only once the shader
	// is compiled.
	backgroundShader = shader;
}

void NodeUI::releaseShared() {
	if (backgroundShader != nullptr) {
		backgroundShader->release();
		backgroundShader = nullptr;
	}
	// These are only cleared, not deleted, because the shader owns these components.
	backgroundTint = nullptr;
	backgroundAlpha = nullptr;
	if (colliderMesh != nullptr) {
		colliderMesh->release();
		colliderMesh = nullptr;
	}
}

NodeUI::NodeUI(BulletWorld* world, bool mouseEnabled)
    : NodeBulletBody(world), eventManager(new vesk::EventManager()), mouseEnabled(mouseEnabled),
      mouse(&Mouse::getInstance()), contents(new Transform()), background(new Plane(1.f, glm::vec3(-0.5f, -0.5f, 0.f))),
      marginTransform(new Transform()), paddingTransform(new Transform()) {
	typeFlags |= TypeUI;
	// Setting ui to this lets uiChildOf find the node from its wrapper.
	ui = this;

	// The background was built in the initialiser list, before any shader existed, so the first
	// box hands it the shader explicitly. Boxes built later get the shader when their Plane is
	// constructed.
	if (backgroundShader == nullptr) {
		buildBackgroundShader();
		background->setShader(backgroundShader, true);
	}

	childTransform->addChild(marginTransform, false);
	// Passing true puts the background under its own wrapper, which autoResize scales through
	// background->parents.front() so that the padding layer stays unscaled.
	marginTransform->addChild(background, true);
	marginTransform->addChild(paddingTransform, false);
	paddingTransform->addChild(contents, false);

	for (UIUnit* unit : {&marginLeft, &marginRight, &marginBottom, &marginTop, &paddingLeft, &paddingRight,
	                     &paddingBottom, &paddingTop}) {
		unit->setPixels(0.f);
	}

	// Measuring and building the collider here gives a mouse-enabled box a body for ray tests
	// before its first update.
	if (mouseEnabled) {
		autoResize();
		updateCollider();
	}
}

NodeUI::~NodeUI() {
	freeRenderTexture();
	delete eventManager;
	eventManager = nullptr;
}

void NodeUI::freeRenderTexture() {
	// Each may exist without the others (the textured plane is made before the first frame, which
	// a box smaller than a pixel never draws), so each is freed on its own. The rendered texture
	// goes with the plane's mesh, its only holder.
	delete textureCamera;
	textureCamera = nullptr;
	delete textureFrameBuffer;
	textureFrameBuffer = nullptr;
	delete texturedPlane;
	texturedPlane = nullptr;
	renderedTexture = nullptr;
}

NodeUI* NodeUI::uiChildOf(NodeChild* wrapper) {
	Transform* t = wrapper->transform;
	if (t == nullptr || t->children.empty()) {
		return nullptr;
	}
	return t->children.front()->ui;
}

// Mouse state

void NodeUI::down() {
	isHovered = true;
	isDown = true;
	eventManager->triggerEvent("mousedown");
}

void NodeUI::up() {
	if (isHovered && isDown) {
		click();
	}
	isDown = false;
	eventManager->triggerEvent("mouseup");
}

void NodeUI::click() {
	eventManager->triggerEvent("click");
}

void NodeUI::in() {
	isHovered = true;
	eventManager->triggerEvent("mousein");
}

void NodeUI::out() {
	isHovered = false;
	eventManager->triggerEvent("mouseout");
}

// Box model

void NodeUI::setPaddingUnit(UIUnit& unit, float x, bool horizontal) {
	// Worked cases: -1 makes the unit automatic and keeps its old measured size; 1e-8 gives 0
	// pixels; 1 is a ratio (the whole reference size, not 1 pixel); 2 gives 2 pixels.
	if (x < 0.f) {
		unit.type = UIUnit::AUTO;
		return;
	}
	if (x <= smallestMeasure) {
		unit.setPixels(0.f);
		return;
	}
	if (x > largestRatio) {
		unit.setPixels(x);
		return;
	}
	if (parent == nullptr) {
		std::ostringstream text;
		text << "UI padding " << x << " is a ratio, but the node has no UI parent to measure it against: taken as " << x
		     << " pixels";
		Log::warn(text.str());
		unit.setPixels(x);
		return;
	}
	// The nearest ancestor whose size does not come from its contents, or the topmost one.
	NodeUI* reference = parent;
	// Walks up while the size on this axis is automatic, and takes the topmost ancestor even when
	// its own size is automatic. Example: with an automatic parent and a grandparent 400 pixels
	// wide, x 0.1 gives 40 pixels once measured.
	while ((horizontal ? reference->width : reference->height).type == UIUnit::AUTO && reference->parent != nullptr) {
		reference = reference->parent;
	}
	// Nothing is measured here: the ratio takes effect at this node's next updateWidth or
	// updateHeight.
	unit.setRatio(x, horizontal ? &reference->width : &reference->height);
}

void NodeUI::setPaddingLeft(float x) {
	setPaddingUnit(paddingLeft, x, true);
}
void NodeUI::setPaddingRight(float x) {
	setPaddingUnit(paddingRight, x, true);
}
void NodeUI::setPaddingTop(float x) {
	setPaddingUnit(paddingTop, x, false);
}
void NodeUI::setPaddingBottom(float x) {
	setPaddingUnit(paddingBottom, x, false);
}

void NodeUI::setPadding(float left, float right, float bottom, float top) {
	setPaddingLeft(left);
	setPaddingRight(right);
	setPaddingBottom(bottom);
	setPaddingTop(top);
}

void NodeUI::setPadding(float horizontal, float vertical) {
	setPadding(horizontal, horizontal, vertical, vertical);
}

void NodeUI::setPadding(float all) {
	setPadding(all, all, all, all);
}

void NodeUI::setRationalWidth(float ratio, NodeUI* target) {
	// target must not be null; updateWidth measures the ratio and then re-measures every UI child.
	width.setRatio(ratio, &target->width);
	updateWidth();
}

void NodeUI::setRationalHeight(float ratio, NodeUI* target) {
	height.setRatio(ratio, &target->height);
	updateHeight();
}

NodeUI::Axis NodeUI::axis(bool horizontal) {
	if (horizontal) {
		// Start is left or bottom, since y points up.
		return {width, marginLeft, paddingLeft, paddingRight, marginRight};
	}
	return {height, marginBottom, paddingBottom, paddingTop, marginTop};
}

float NodeUI::paddingsAndMargins(bool horizontal) {
	const Axis a = axis(horizontal);
	// Uses each unit's last measured size; ratios are not re-measured here.
	return a.paddingStart.getSize() + a.marginStart.getSize() + a.paddingEnd.getSize() + a.marginEnd.getSize();
}

void NodeUI::updateChildSizes(bool horizontal) {
	for (NodeChild* wrapper : contents->children) {
		if (NodeUI* child = uiChildOf(wrapper)) {
			if (horizontal) {
				child->updateWidth();
			} else {
				child->updateHeight();
			}
		}
	}
}

void NodeUI::setPixelSize(float px, bool horizontal) {
	// Example: px 200 with paddings of 10 and 10 and margins of 5 and 5 gives a content width of
	// 170.
	if (boxSizing == 1) {
		px -= paddingsAndMargins(horizontal);
	}
	axis(horizontal).size.setPixels(px);
	updateChildSizes(horizontal);
}

void NodeUI::setAutoresize(bool horizontal) {
	UIUnit& size = axis(horizontal).size;
	size.type = UIUnit::AUTO;
	// Takes the children's outer sizes as they stand now, before they are re-measured below.
	size.measuredSize = horizontal ? getContentsWidth() : getContentsHeight();
	updateChildSizes(horizontal);
}

void NodeUI::updateSize(bool horizontal) {
	const Axis a = axis(horizontal);
	// Margins and paddings are measured first so that the boxSizing subtraction below sees their
	// new sizes.
	for (UIUnit* unit : {&a.marginStart, &a.paddingStart, &a.paddingEnd, &a.marginEnd}) {
		unit->measure();
	}
	if (a.size.type == UIUnit::RATIONAL) {
		a.size.measure();
		// Example: a ratio of 0.5 of a 400-pixel target, with 20 pixels of paddings and margins,
		// measures 200 and keeps 180.
		if (boxSizing == 1) {
			a.size.measuredSize -= paddingsAndMargins(horizontal);
		}
	} else if (a.size.type == UIUnit::AUTO) {
		// Measured before the children are updated: their sizes of the previous update.
		a.size.measuredSize = horizontal ? getContentsWidth() : getContentsHeight();
	}
	// Children come after, so a child's ratio of this size reads the new value; each child
	// recurses through its own subtree.
	updateChildSizes(horizontal);
}

float NodeUI::outerSize(bool horizontal, bool includePadding, bool includeMargin) {
	// Example: width 100, paddings of 10 each and margins of 5 each give 100 with neither, 120
	// with paddings and 130 with both.
	const Axis a = axis(horizontal);
	float size = a.size.getSize();
	if (includePadding) {
		size += a.paddingStart.getSize() + a.paddingEnd.getSize();
	}
	if (includeMargin) {
		size += a.marginStart.getSize() + a.marginEnd.getSize();
	}
	return size;
}

void NodeUI::setPixelWidth(float px) {
	setPixelSize(px, true);
}

void NodeUI::setPixelHeight(float px) {
	setPixelSize(px, false);
}

void NodeUI::setAutoresizeWidth() {
	setAutoresize(true);
}

void NodeUI::setAutoresizeHeight() {
	setAutoresize(false);
}

void NodeUI::setSquareWidth(float ratio) {
	// With boxSizing 1, the horizontal paddings and margins are taken off the ratio's measure, so
	// ratio 1 gives equal sides only when those are zero.
	width.setRatio(ratio, &height);
	updateWidth();
}

void NodeUI::setSquareHeight(float ratio) {
	height.setRatio(ratio, &width);
	updateHeight();
}

void NodeUI::updateWidth() {
	updateSize(true);
}

void NodeUI::updateHeight() {
	updateSize(false);
}

void NodeUI::autoResize() {
	// Width and height are measured before the background is scaled; the scale leaves out the
	// margins, so the background spans only the padded box.
	updateWidth();
	updateHeight();
	background->parents.front()->scale(getWidth(true, false), getHeight(true, false), 1.f);
	repositionChildren();
}

void NodeUI::repositionChildren() {
	// false makes the move absolute, so repeated autoResize calls do not drift. The margin layer
	// shifts by the left and bottom margins, and the padding layer shifts further by the left and
	// bottom paddings.
	marginTransform->translate(marginLeft.getSize(), marginBottom.getSize(), 0.f, false);
	paddingTransform->translate(paddingLeft.getSize(), paddingBottom.getSize(), 0.f, false);
}

float NodeUI::getWidth(bool includePadding, bool includeMargin) {
	return outerSize(true, includePadding, includeMargin);
}

float NodeUI::getWidth() {
	return width.getSize();
}

float NodeUI::getHeight(bool includePadding, bool includeMargin) {
	return outerSize(false, includePadding, includeMargin);
}

float NodeUI::getHeight() {
	return height.getSize();
}

float NodeUI::largestChild(bool horizontal) {
	float largest = 0.f;
	for (NodeChild* wrapper : contents->children) {
		if (NodeUI* child = uiChildOf(wrapper)) {
			// Takes the maximum, not the sum, since children are stacked at the same origin;
			// children 50 and 80 wide give 80.
			largest = std::max(largest, horizontal ? child->getWidth(true, true) : child->getHeight(true, true));
		}
	}
	return largest;
}

float NodeUI::getContentsWidth() {
	return largestChild(true);
}

float NodeUI::getContentsHeight() {
	return largestChild(false);
}

// Tree

Transform* NodeUI::addChild(NodeUI* child, bool invalidate) {
	// invalidateLayout runs before the child is in contents, so it marks this node and its present
	// descendants; the new child keeps its own flags.
	child->parent = this;
	if (invalidate) {
		invalidateLayout();
	}
	// true wraps the child in a new Transform; that wrapper is returned and is later found by
	// removeChild as child->parents.front().
	return contents->addChild(child, true);
}

int NodeUI::removeChild(NodeUI* child, bool invalidate) {
	if (child->parents.empty()) {
		return -1;
	}
	Transform* wrapper = child->parents.front();
	// The result is -1 when the child's first parent is not in contents; then nothing changes, and
	// the child keeps its parent field.
	const int index = contents->removeChild(wrapper);
	if (index != -1) {
		// The child is taken off the wrapper first, so the delete handles only the wrapper.
		wrapper->removeChild(child);
		delete wrapper;
		if (invalidate) {
			invalidateLayout();
		}
		child->parent = nullptr;
	}
	return index;
}

void NodeUI::doRecursivelyOnUIChildren(const std::function<void(NodeUI*)>& f, bool includeSelf) {
	for (NodeChild* wrapper : contents->children) {
		if (NodeUI* child = uiChildOf(wrapper)) {
			// Children come before parents: includeSelf true makes each descendant call f after
			// its own subtree.
			child->doRecursivelyOnUIChildren(f, true);
		}
	}
	if (includeSelf) {
		f(this);
	}
}

void NodeUI::invalidateLayout() {
	doRecursivelyOnUIChildren(
	    [](NodeUI* node) {
		    // Both flags are set, so a texture-rendered node redraws as well as re-measures.
		    node->updateRenderFrame = true;
		    node->layoutDirty = true;
	    },
	    true);
}

// Frame

void NodeUI::update(Step* step) {
	// A node with updateChildren false gets no events, layout or mouse handling, and its subtree
	// is not updated.
	if (!updateChildren) {
		return;
	}
	// Runs the listeners of events queued in the previous update, before this tick queues new
	// ones.
	eventManager->update(step);
	if (layoutDirty) {
		autoResize();
		// Cleared only after autoResize; Layout::update has already placed the children by then.
		layoutDirty = false;
	}
	if (mouseEnabled) {
		// Runs every tick; it returns early when the box has not moved.
		updateCollider();
		if (mouseOverThisFrame) {
			const float delta = static_cast<float>(mouse->scrollDelta);
			if (std::fabs(delta) > smallestMeasure) {
				// The event is built by hand with a float "delta" and pushed straight onto the
				// queue, so it reaches listeners at the next update.
				auto* wheel = new vesk::Event("mousewheel");
				wheel->setFloatData("delta", delta);
				wheel->manager = eventManager;
				eventManager->events.push_back(wheel);
			}
			if (!isHovered) {
				// Entering queues "mousein" before any press or release of the same tick.
				in();
			}
			if (mouse->leftJustPressed()) {
				down();
			} else if (mouse->leftJustReleased()) {
				up();
			}
			// Cleared so that a tick without a hit from the layer's ray test counts as the mouse
			// being outside.
			mouseOverThisFrame = false;
		} else {
			if (isHovered) {
				out();
			}
			// A release outside ends the press silently: neither "mouseup" nor "click" is queued.
			if (isDown && mouse->leftJustReleased()) {
				isDown = false;
			}
		}
		NodeBulletBody::update(step);
	}
	childTransform->update(step);
	if (renderMode == 1) {
		if (texturedPlane != nullptr) {
			texturedPlane->update(step);
		}
		// Called for its side effect: it marks this node when a descendant is dirty; the result
		// itself is not used.
		isRenderFrameDirty();
		if (updateRenderFrame) {
			autoResize();
		}
	}
}

bool NodeUI::isRenderFrameDirty() {
	if (layoutDirty || updateRenderFrame) {
		return true;
	}
	// A hidden node reports clean without visiting its children.
	if (!visible) {
		return false;
	}
	for (NodeChild* wrapper : contents->children) {
		NodeUI* child = uiChildOf(wrapper);
		// Stops at the first dirty child, so later children are not visited and only the path down
		// to that child gets marked.
		if (child != nullptr && child->isRenderFrameDirty()) {
			updateRenderFrame = true;
			return true;
		}
	}
	return false;
}

void NodeUI::updateCollider() {
	// The cumulative matrix maps the background's unit square to the box's placed, padded
	// rectangle, offset by the margins.
	const glm::mat4 m = background->meshTransform->getCumulativeModelMatrix();
	glm::vec3 points[6];
	for (int i = 0; i < 6; ++i) {
		points[i] = glm::vec3(m * glm::vec4(colliderCorners[i][0], colliderCorners[i][1], 0.f, 1.f));
	}

	// A box that has not moved keeps its hull: rebuilding it every tick would allocate every tick.
	if (shape != nullptr && shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE && body != nullptr) {
		const auto* hull = static_cast<const btConvexHullShape*>(shape);
		bool same = hull->getNumPoints() == 6;
		for (int i = 0; same && i < 6; ++i) {
			// The comparison is exact and index by index against the fixed corner order, so any
			// change in any point rebuilds the shape.
			same = hull->getUnscaledPoints()[i] == btVector3(points[i].x, points[i].y, points[i].z);
		}
		if (same) {
			return;
		}
	}

	// Every box shares this mesh. It is rewritten in place before setColliderAsMesh reads it, so
	// it holds only the latest box's points.
	if (colliderMesh != nullptr) {
		for (int i = 0; i < 6; ++i) {
			Vertex& vertex = colliderMesh->vertices[static_cast<size_t>(i)];
			vertex.x = points[i].x;
			vertex.y = points[i].y;
			vertex.z = points[i].z;
		}
	} else {
		colliderMesh = new TriMesh(true);
		for (const glm::vec3& p : points) {
			colliderMesh->pushVertex(Vertex(p.x, p.y, p.z, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f, 0.f, 0.f));
		}
		colliderMesh->dirty = true;
		// Counted once, by the static; releaseShared gives it back.
		colliderMesh->incrementReferenceCount();
		colliderMesh->name = "NodeUI collider mesh";
		// Never drawn: it keeps no GL objects, which a full-screen switch would leave as names of a
		// dead context for the shut-down to delete.
		colliderMesh->unload();
	}

	// Takes the body out of the world while the shape changes and frees the old shape only then.
	setColliderAsMesh(colliderMesh);
	if (body == nullptr) {
		// Made once; mass 0 makes the Bullet body static.
		createRigidBody(0.f, 1, -1);
	}
}

void NodeUI::setBackgroundTint(float red, float green, float blue, float alpha) {
	// The components are shared, so each box's values hold only until the next box sets its own;
	// makeDirty marks them for upload.
	backgroundTint->red = red;
	backgroundTint->green = green;
	backgroundTint->blue = blue;
	backgroundTint->makeDirty();
	backgroundAlpha->alpha = alpha;
	backgroundAlpha->makeDirty();
}

void NodeUI::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		// Cleared so that a hidden node does not keep requesting a redraw. A renderMode other than
		// 0 or 1 draws nothing and leaves the flag set.
		updateRenderFrame = false;
		return;
	}
	if (renderMode == 0) {
		renderDirect(matrixStack, renderOptions);
	} else if (renderMode == 1) {
		renderTexture(matrixStack, renderOptions);
	}
}

void NodeUI::renderDirect(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	// Set right before drawing because the tint and alpha are shared, so the background is drawn
	// with this node's colour.
	setBackgroundTint(bgRed, bgGreen, bgBlue, bgAlpha);
	// Checked again because renderFrame calls renderDirect without going through render.
	if (visible) {
		childTransform->render(matrixStack, renderOptions);
	}
	updateRenderFrame = false;
}

void NodeUI::renderTexture(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	getTexturedPlane();
	if (renderMode == 1 && updateRenderFrame && updateChildren) {
		renderFrame(renderOptions);
	}
	// Stored colours are offsets from 1, so a tint of 0 leaves the texture's colours as rendered,
	// with textureAlpha as the opacity.
	setBackgroundTint(0.f, 0.f, 0.f, textureAlpha);
	texturedPlane->render(matrixStack, renderOptions);
	updateRenderFrame = false;
}

MeshEntity* NodeUI::getTexturedPlane() {
	if (texturedPlane == nullptr) {
		texturedPlane = new MeshEntity(MeshFactory::getPlaneMesh(0.5f, 0.5f), background->shader, true);
		// Nearest filtering keeps the texels of the rendered box unblended.
		texturedPlane->mesh->scaleModeMin = GL_NEAREST;
		texturedPlane->mesh->scaleModeMag = GL_NEAREST;
	}
	return texturedPlane;
}

FBOTexture* NodeUI::renderFrame(RenderOptions* renderOptions) {
	const float w = getWidth(true, true);
	const float h = getHeight(true, true);
	// Example: 0.6 by 300 draws nothing; 120.7 by 40.2 gives a 120 by 40 texture, while the camera
	// spans 120.7 by 40.2.
	if (w < 1.f || h < 1.f) {
		return renderedTexture;
	}
	const auto pixelsWide = static_cast<unsigned>(w);
	const auto pixelsHigh = static_cast<unsigned>(h);
	getTexturedPlane();
	if (textureCamera == nullptr) {
		textureCamera = new OrthographicCamera(0.f, w, 0.f, h, -1.f, 1.f);
		textureCamera->name = "NodeUI texture cam";
	}
	if (textureFrameBuffer == nullptr) {
		textureFrameBuffer = new StandardFrameBuffer(false);
		textureFrameBuffer->load();
		textureFrameBuffer->name = "NodeUI texture framebuffer";
	}

	// The caller's viewport is saved here and restored after drawing, both in renderOptions and in
	// GL.
	const int savedX = renderOptions->viewPortX;
	const int savedY = renderOptions->viewPortY;
	const int savedWidth = renderOptions->viewPortWidth;
	const int savedHeight = renderOptions->viewPortHeight;
	renderOptions->viewPortX = 0;
	renderOptions->viewPortY = 0;
	renderOptions->viewPortWidth = static_cast<int>(pixelsWide);
	renderOptions->viewPortHeight = static_cast<int>(pixelsHigh);
	glViewport(0, 0, static_cast<GLsizei>(pixelsWide), static_cast<GLsizei>(pixelsHigh));

	// Upside down, so that the texture read back bottom row first shows the right way up.
	texturedPlane->childTransform->translate(w / 2.f, h / 2.f, 0.f, false);
	texturedPlane->childTransform->scale(w, -h, 1.f);

	// A changed pixel size resizes the framebuffer and takes the old texture off the mesh, which
	// releases it; a new texture is then made below.
	if (textureFrameBuffer->width != pixelsWide || textureFrameBuffer->height != pixelsHigh) {
		textureFrameBuffer->resize(pixelsWide, pixelsHigh);
		if (renderedTexture != nullptr) {
			textureCamera->left = 0.f;
			textureCamera->right = w;
			textureCamera->bottom = 0.f;
			textureCamera->top = h;
			std::vector<Texture*>& textures = texturedPlane->mesh->textures;
			auto found = std::find(textures.begin(), textures.end(), renderedTexture);
			if (found != textures.end()) {
				texturedPlane->mesh->removeTextureAt(static_cast<unsigned>(found - textures.begin()));
			}
			renderedTexture = nullptr;
		}
	}

	textureFrameBuffer->bindFramebuffer();
	// Depth test and clear colour are saved so that the caller's GL state is restored after the
	// pass.
	const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
	glDisable(GL_DEPTH_TEST);
	GLfloat previousClear[4] = {0.f, 0.f, 0.f, 0.f};
	glGetFloatv(GL_COLOR_CLEAR_VALUE, previousClear);

	RenderOptions frameOptions;
	MatrixStack frameStack;
	// A fresh matrix stack and fresh options keep the pass apart from the caller's camera.
	frameStack.setCamera(textureCamera->getViewMatrix(), textureCamera->getProjectionMatrix(glm::vec2(w, h)));
	frameOptions.clearColour = glm::vec4(0.f, 0.f, 0.f, 0.f);
	glClearColor(0.f, 0.f, 0.f, 0.f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	renderDirect(&frameStack, &frameOptions);

	glClearColor(previousClear[0], previousClear[1], previousClear[2], previousClear[3]);
	if (depthTest == GL_TRUE) {
		glEnable(GL_DEPTH_TEST);
	}
	// Pairs with bindFramebuffer above and returns to the previous framebuffer.
	FrameBufferInterface::popFramebuffer();

	if (renderedTexture == nullptr) {
		// Counted by the plane's mesh alone, so it goes with the mesh or when it is taken off it.
		renderedTexture = new FBOTexture(textureFrameBuffer);
		renderedTexture->load();
		texturedPlane->mesh->addTexture(renderedTexture);
	} else {
		// Later frames read the framebuffer's pixels back and upload them again; when there is no
		// pixel data, the old upload stays.
		renderedTexture->width = static_cast<int>(pixelsWide);
		renderedTexture->height = static_cast<int>(pixelsHigh);
		renderedTexture->updateSizes();
		renderedTexture->unloadImageData();
		renderedTexture->data = textureFrameBuffer->getPixelData(0);
		if (renderedTexture->data != nullptr) {
			renderedTexture->bufferData();
		}
	}

	renderOptions->viewPortX = savedX;
	renderOptions->viewPortY = savedY;
	renderOptions->viewPortWidth = savedWidth;
	renderOptions->viewPortHeight = savedHeight;
	glViewport(savedX, savedY, savedWidth, savedHeight);
	return renderedTexture;
}

void NodeUI::setVisible(bool value) {
	if (value != visible) {
		// Showing or hiding changes the drawn image, so the texture must be redrawn.
		updateRenderFrame = true;
	}
	NodeRenderable::setVisible(value);
}

void NodeUI::setBackgroundColour(float r, float g, float b, float a) {
	// Stored minus 1: r 0.2 becomes -0.8 and white becomes 0, which leaves the drawn colour
	// unchanged. Layout's (0, 0, 0, 0) gives -1 per channel with alpha 0.
	bgRed = r - 1.f;
	bgGreen = g - 1.f;
	bgBlue = b - 1.f;
	bgAlpha = a;
	updateRenderFrame = true;
}

void NodeUI::load() {
	// Each box's first load calls load on the one shared shader.
	if (!loaded && backgroundShader != nullptr) {
		backgroundShader->load();
	}
	Entity::load();
}

void NodeUI::unload() {
	if (loaded) {
		if (backgroundShader != nullptr) {
			backgroundShader->unload();
		}
		// The render-to-texture objects are freed, and updateRenderFrame makes the next textured
		// render draw them anew.
		freeRenderTexture();
		updateRenderFrame = true;
	}
	Entity::unload();
}

void NodeUI::translatePhysical(glm::vec3 v, bool relative) {
	if (!parents.empty()) {
		// Only the wrapper moves; the collider follows at the next updateCollider, which reads the
		// background's cumulative matrix.
		parents.front()->translate(v, relative);
	}
}
