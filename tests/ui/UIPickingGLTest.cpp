// Mouse events through a real UI layer: the layer's Bullet ray test marks the boxes under the mouse
// at the end of a tick, the boxes queue events in the next one, and their listeners hear them one
// tick later still. The mouse is fed through its own listeners, as GLFW's callbacks feed it.

#include "physics/BulletDebugDrawer.h"
#include "physics/BulletWorld.h"
#include "render/MeshInterface.h"
#include "ui/UILayer.h"
#include "ui/UITestKit.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using uitest::Heard;

namespace {

// A 200 x 120 layer (not square) with a mouse-enabled 50 x 30 box at (20, 10).
class UIPickingGLTest : public uitest::UIGLTest {
protected:
	// The layer is rebuilt for every test and every scripted row; the box is added under it, so
	// resetting the layer is what disposes of it.
	std::unique_ptr<UILayer> layer;
	NodeUI* box = nullptr;
	Transform* boxWrapper = nullptr;

	// The "over" point (40, 25) lies inside the box, which spans x 20–70 and y 10–40; the "out"
	// point (150, 100) lies outside it.
	static constexpr float overX = 40.f, overY = 25.f;
	static constexpr float outX = 150.f, outY = 100.f;

	void SetUp() override {
		UIGLTest::SetUp();
		layer.reset(new UILayer(0.f, 0.f, 0.f, 0.f));
		layer->resize(0.f, 200.f, 0.f, 120.f);
		box = addBox(layer.get(), 20.f, 10.f, 50.f, 30.f, true);
		// Kept so a test can move the box through its wrapper, the way layouts move boxes, instead
		// of through the node.
		boxWrapper = box->parents.front();
	}
	void TearDown() override {
		layer.reset();
		UIGLTest::TearDown();
	}

	NodeUI* addBox(NodeUI* parent, float x, float y, float w, float h, bool mouseEnabled) {
		auto* node = new NodeUI(layer->world, mouseEnabled);
		// The offset goes on the wrapper that addChild returns, not on the node, so the node's own
		// body stays at the origin and its collider points carry the offset.
		parent->addChild(node)->translate(x, y, 0.f, false);
		node->setPixelWidth(w);
		node->setPixelHeight(h);
		return node;
	}

	// Only the position is written directly; buttons go through the mouse's listeners in the test
	// itself.
	static void moveMouse(float x, float y) {
		Mouse::getInstance().x = x;
		Mouse::getInstance().y = y;
	}
};

// Read against the table: in "hover, then leave" the mouse is over from the first input and
// mousein is recorded at tick 2; it leaves at the fourth and mouseout is recorded at tick 5. A
// press and release in one tick gives mouseup only, and a press begun outside gives no click.
TEST_F(UIPickingGLTest, ScriptedTicksGiveTheMouseEventsThreeTicksDeep) {
	enum Button { None, Press, Release, PressAndRelease };
	struct Input {
		bool over;
		Button button;
		float scroll;
	};
	const Input O{true, None, 0.f}, X{false, None, 0.f};
	const Input OPress{true, Press, 0.f}, ORelease{true, Release, 0.f}, XPress{false, Press, 0.f},
	    XRelease{false, Release, 0.f}, OPressRelease{true, PressAndRelease, 0.f};
	struct Row {
		const char* name;
		std::vector<Input> ticks;
		std::vector<Heard> expected;
		bool downAtEnd;
	} rows[] = {
	    {"hover, then leave", {O, O, O, X, X, X}, {{2, "mousein"}, {5, "mouseout"}}, false},
	    {"click",
	     {O, O, OPress, ORelease, O, O},
	     {{2, "mousein"}, {3, "mousedown"}, {4, "click"}, {4, "mouseup"}},
	     false},
	    {"press in the first hovered tick",
	     {O, OPress, ORelease, O},
	     {{2, "mousein"}, {2, "mousedown"}, {3, "click"}, {3, "mouseup"}},
	     false},
	    {"held over the box", {O, O, OPress, O, O, O}, {{2, "mousein"}, {3, "mousedown"}}, true},
	    {"press and release in one tick", {O, O, OPressRelease, O, O}, {{2, "mousein"}, {3, "mouseup"}}, false},
	    {"press, leave, release outside",
	     {O, O, OPress, X, XRelease, X, X},
	     {{2, "mousein"}, {3, "mousedown"}, {5, "mouseout"}},
	     false},
	    {"press outside, enter, release", {XPress, O, O, ORelease, O, O}, {{3, "mousein"}, {4, "mouseup"}}, false},
	    {"wheel",
	     {O,
	      O,
	      {true, None, -0.5f},
	      {true, None, 1.1920929e-7f},
	      {true, None, -1.1920929e-7f},
	      {true, None, 2.5e-7f},
	      O,
	      X,
	      {false, None, 3.f},
	      X},
	     {{2, "mousein"}, {3, "mousewheel", -0.5f}, {6, "mousewheel", 2.5e-7f}, {9, "mouseout"}},
	     false},
	};
	// In the wheel row, deltas of magnitude 1.1920929e-7 give no event while 2.5e-7 does, and a
	// scroll of 3 while the mouse is outside is not heard.
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		// A fresh layer and box for each row, so hover state and isDown from the previous row
		// cannot leak in; tick restarts at 0 so the expected tick numbers count from the row's
		// start.
		TearDown();
		SetUp();
		tick = 0;
		std::vector<Heard> heard;
		uitest::listen(box, tick, heard);
		Mouse& mouse = Mouse::getInstance();
		for (const Input& input : row.ticks) {
			moveMouse(input.over ? overX : outX, input.over ? overY : outY);
			if (input.button == Press || input.button == PressAndRelease) {
				mouse.mouseDownListener(0);
			}
			if (input.button == Release || input.button == PressAndRelease) {
				mouse.mouseUpListener(0);
			}
			// Written every tick, zero included, so one input's wheel delta does not carry into
			// the next.
			mouse.scrollDelta = input.scroll;
			runTick(layer.get());
		}
		EXPECT_EQ(heard, row.expected);
		EXPECT_EQ(box->isDown, row.downAtEnd);
	}
}

TEST_F(UIPickingGLTest, OverlappingSiblingsAreAllUnderTheMouseAndABoxWithoutMouseEventsNever) {
	NodeUI* sibling = addBox(layer.get(), 30.f, 20.f, 50.f, 30.f, true);
	NodeUI* plain = addBox(layer.get(), 0.f, 0.f, 200.f, 120.f, false);
	NodeUI* inner = addBox(plain, 35.f, 5.f, 10.f, 40.f, true);
	std::vector<Heard> boxHeard, siblingHeard, plainHeard, innerHeard;
	uitest::listen(box, tick, boxHeard);
	uitest::listen(sibling, tick, siblingHeard);
	uitest::listen(plain, tick, plainHeard);
	uitest::listen(inner, tick, innerHeard);

	// (40, 25) is inside the box, the sibling (x 30–80, y 20–50), the full-size plain box and
	// inner (x 35–45, y 5–45).
	moveMouse(overX, overY); // inside all four
	for (int i = 0; i < 3; ++i) {
		runTick(layer.get());
	}
	const std::vector<Heard> entered{{2, "mousein"}};
	EXPECT_EQ(boxHeard, entered);
	EXPECT_EQ(siblingHeard, entered);
	EXPECT_EQ(innerHeard, entered) << "the children of a box without mouse events are still tested";
	EXPECT_TRUE(plainHeard.empty());
	// A box made without mouse events gets neither shape nor body, which is why it never hears
	// anything.
	EXPECT_EQ(plain->shape, nullptr);
	EXPECT_EQ(plain->body, nullptr);

	// (25, 15) is left of the sibling's x 30, so only the sibling leaves.
	moveMouse(25.f, 15.f); // inside the box only
	for (int i = 0; i < 3; ++i) {
		runTick(layer.get());
	}
	EXPECT_EQ(boxHeard, entered);
	EXPECT_EQ(siblingHeard, (std::vector<Heard>{{2, "mousein"}, {5, "mouseout"}}));
}

TEST_F(UIPickingGLTest, TheColliderFollowsTheBoxAndIsKeptWhileTheBoxStaysPut) {
	moveMouse(overX, overY);
	runTick(layer.get());
	runTick(layer.get());
	ASSERT_NE(box->shape, nullptr);
	ASSERT_NE(box->body, nullptr);
	auto* hull = dynamic_cast<btConvexHullShape*>(box->shape);
	ASSERT_NE(hull, nullptr);
	// The body stays at the origin, so the hull's six points, repeats included, are the box's
	// corners in layer space, x 20–70 and y 10–40.
	const btVector3 corners[6] = {{20, 40, 0}, {70, 40, 0}, {70, 10, 0}, {70, 10, 0}, {20, 10, 0}, {20, 10, 0}};
	ASSERT_EQ(hull->getNumPoints(), 6);
	for (int i = 0; i < 6; ++i) {
		EXPECT_EQ(hull->getUnscaledPoints()[i], corners[i]) << "point " << i;
	}
	EXPECT_EQ(box->body->getWorldTransform().getOrigin(), btVector3(0, 0, 0));
	EXPECT_EQ(box->collisionGroup, 1);
	EXPECT_EQ(box->collisionMask, -1);
	// Moving the box below swaps the shape but keeps this count, so the body is kept rather than
	// added again.
	EXPECT_EQ(layer->world->world->getNumCollisionObjects(), 2) << "the layer's body and the box's";
	EXPECT_TRUE(box->mouseOverThisFrame);

	runTick(layer.get());
	EXPECT_EQ(box->shape, hull) << "a box that did not move keeps its collider";

	// Moved by its wrapper, as layouts move boxes: the old place is no longer under the mouse.
	boxWrapper->translate(100.f, 60.f, 0.f, false);
	runTick(layer.get());
	EXPECT_NE(box->shape, hull);
	EXPECT_EQ(box->body->getCollisionShape(), box->shape);
	EXPECT_EQ(layer->world->world->getNumCollisionObjects(), 2);
	EXPECT_FALSE(box->mouseOverThisFrame);
	moveMouse(120.f, 80.f);
	runTick(layer.get());
	EXPECT_TRUE(box->mouseOverThisFrame);
	// The collider mesh only supplies points for the hull; it is never uploaded, so it has no
	// vertex array.
	EXPECT_FALSE(NodeUI::colliderMesh->loaded) << "only a source of points";
	EXPECT_EQ(NodeUI::colliderMesh->vaoId, 0u);
	EXPECT_EQ(NodeUI::colliderMesh->vertices[0].x, 100.f);
	EXPECT_EQ(NodeUI::colliderMesh->vertices[0].y, 90.f);
}

TEST_F(UIPickingGLTest, TheRayCrossesTheScreenAtTheMouseAndItsResultHoldsOneTestOnly) {
	NodeUI* sibling = addBox(layer.get(), 30.f, 20.f, 50.f, 30.f, true);
	moveMouse(overX, overY);
	for (int i = 0; i < 5; ++i) {
		runTick(layer.get());
	}
	// The ray runs straight through the screen at the mouse, from z -1000 to 1000.
	EXPECT_EQ(layer->rayFrom, btVector3(overX, overY, -1000.f));
	EXPECT_EQ(layer->rayTo, btVector3(overX, overY, 1000.f));
	EXPECT_EQ(layer->rayFromTransform.getOrigin(), layer->rayFrom);
	EXPECT_EQ(layer->rayToTransform.getBasis(), btMatrix3x3::getIdentity());
	// The last box tested was the sibling: the callback holds its hit alone.
	ASSERT_EQ(layer->rayCallback.m_collisionObjects.size(), 1);
	EXPECT_EQ(layer->rayCallback.m_collisionObjects[0], sibling->body);
	EXPECT_TRUE(layer->mouseOverThisFrame) << "the layer covers the whole window";
}

TEST_F(UIPickingGLTest, WithoutTheFullTestABoxOutsideTheUIChildrenIsNotTested) {
	auto* stray = new NodeUI(layer->world, true);
	// Hung under the layer's child transform directly rather than through addChild, so it is
	// outside the layer's UI children and only the full hit test reaches it.
	layer->childTransform->addChild(stray)->translate(20.f, 10.f, 0.f, false);
	stray->setPixelWidth(50.f);
	stray->setPixelHeight(30.f);
	moveMouse(overX, overY);
	for (bool full : {false, true}) {
		SCOPED_TRACE(full);
		layer->fullHitTest = full;
		runTick(layer.get());
		runTick(layer.get());
		EXPECT_EQ(stray->mouseOverThisFrame, full);
		EXPECT_TRUE(box->mouseOverThisFrame);
	}
	// The drawer is put back at the end of the layer's tree, so it draws over every box.
	EXPECT_EQ(layer->childTransform->children.back(), layer->debugDrawer);
}

// Driven by ticking the box itself rather than the layer.
TEST_F(UIPickingGLTest, ABoxWhoseChildrenAreNotUpdatedHandsOutNoEvents) {
	NodeUI* child = addBox(box, 0.f, 0.f, 5.f, 5.f, false);
	std::vector<Heard> heard;
	uitest::listen(box, tick, heard);
	// Queued directly; with updateChildren off it is neither handed out nor is the child's layout
	// updated, until the flag is turned back on.
	box->eventManager->triggerEvent("click");
	box->updateChildren = false;
	child->layoutDirty = true;
	runTick(box);
	EXPECT_TRUE(heard.empty());
	EXPECT_TRUE(child->layoutDirty) << "its subtree is not updated either";
	box->updateChildren = true;
	runTick(box);
	EXPECT_EQ(heard, (std::vector<Heard>{{1, "click"}}));
	EXPECT_FALSE(child->layoutDirty);
}

} // namespace
