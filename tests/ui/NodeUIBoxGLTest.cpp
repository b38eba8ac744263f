// The box model of UI nodes: units, padding thresholds and their reference, sizes with and without
// box sizing, automatic sizes over the children, the node tree and the placement of the layers.

#include "physics/BulletWorld.h"
#include "render/Plane.h"
#include "support/LogCapture.h"
#include "ui/UILayer.h"
#include "ui/UITestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using uitest::placeOf;

namespace {

class NodeUIBoxGLTest : public uitest::UIGLTest {
protected:
	BulletWorld world{glm::vec3(0.f, -9.8f, 0.f)};

	// A mouse-disabled box; owned by the caller or by the box it is added to.
	NodeUI* box() { return new NodeUI(&world, false); }
};

TEST_F(NodeUIBoxGLTest, PaddingValuesAreAutomaticPixelsOrRatiosOfTheParentByThreshold) {
	std::unique_ptr<NodeUI> parent(box());
	parent->setPixelWidth(200.f);
	parent->setPixelHeight(80.f);
	NodeUI* child = box();
	parent->addChild(child);

	struct Row {
		float x;
		int type;
		float value;        // of a PIXEL unit
		float rationalSize; // of a RATIONAL or AUTO unit
		float measured;     // after updateWidth
	} rows[] = {
	    // The previous ratio 0.25 (50 px) is kept, and so is its measure.
	    {-0.5f, UIUnit::AUTO, 0.f, 0.25f, 50.f},
	    {0.f, UIUnit::PIXEL, 0.f, 0.25f, 50.f},
	    {1.1920929e-7f, UIUnit::PIXEL, 0.f, 0.25f, 50.f},
	    {2.5e-7f, UIUnit::RATIONAL, 0.f, 2.5e-7f, 200.f * 2.5e-7f},
	    {0.5f, UIUnit::RATIONAL, 0.f, 0.5f, 100.f},
	    {1.f, UIUnit::RATIONAL, 0.f, 1.f, 200.f},
	    {1.00001f, UIUnit::RATIONAL, 0.f, 1.00001f, 200.f * 1.00001f},
	    {1.0001f, UIUnit::PIXEL, 1.0001f, 0.25f, 50.f},
	    {5.f, UIUnit::PIXEL, 5.f, 0.25f, 50.f},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.x);
		child->setPaddingLeft(0.25f);
		child->updateWidth();
		ASSERT_EQ(child->paddingLeft.measuredSize, 50.f);

		child->setPaddingLeft(row.x);
		child->updateWidth();
		const UIUnit& unit = child->paddingLeft;
		EXPECT_EQ(unit.type, row.type);
		EXPECT_EQ(unit.referenceUnit, &parent->width);
		EXPECT_FLOAT_EQ(unit.rationalSize, row.rationalSize);
		EXPECT_FLOAT_EQ(unit.measuredSize, row.measured);
		if (row.type == UIUnit::PIXEL) {
			EXPECT_FLOAT_EQ(unit.value, row.value);
			EXPECT_FLOAT_EQ(unit.getSize(), row.value);
		} else {
			EXPECT_FLOAT_EQ(unit.getSize(), row.measured);
		}
	}

	// Bottom and top refer to the height, each setter to its own unit.
	child->setPadding(0.1f, 0.2f, 0.25f, 0.5f);
	child->updateWidth();
	child->updateHeight();
	EXPECT_EQ(child->paddingBottom.referenceUnit, &parent->height);
	EXPECT_EQ(child->paddingTop.referenceUnit, &parent->height);
	EXPECT_EQ(child->paddingRight.referenceUnit, &parent->width);
	EXPECT_FLOAT_EQ(child->getWidth(true, false) - child->getWidth(), 20.f + 40.f);
	EXPECT_FLOAT_EQ(child->getHeight(true, false) - child->getHeight(), 20.f + 40.f);
	child->setPadding(3.f, 7.f);
	EXPECT_EQ(child->getWidth(true, false) - child->getWidth(), 6.f);
	EXPECT_EQ(child->getHeight(true, false) - child->getHeight(), 14.f);
}

TEST_F(NodeUIBoxGLTest, ARatioPaddingRefersToTheNearestAncestorWhoseSizeIsNotAutomatic) {
	std::unique_ptr<NodeUI> grandparent(box());
	grandparent->setPixelWidth(300.f);
	grandparent->setPixelHeight(90.f);
	NodeUI* parent = box();
	grandparent->addChild(parent);
	parent->setAutoresizeWidth();
	parent->setPixelHeight(40.f);
	NodeUI* child = box();
	parent->addChild(child);

	child->setPaddingLeft(0.5f);
	child->setPaddingTop(0.5f);
	EXPECT_EQ(child->paddingLeft.referenceUnit, &grandparent->width);
	EXPECT_EQ(child->paddingTop.referenceUnit, &parent->height) << "the height walk looks at heights only";
	child->updateWidth();
	child->updateHeight();
	EXPECT_FLOAT_EQ(child->paddingLeft.getSize(), 150.f);
	EXPECT_FLOAT_EQ(child->paddingTop.getSize(), 20.f);

	// Every ancestor automatic: the topmost one reached.
	grandparent->setAutoresizeWidth();
	child->setPaddingRight(0.5f);
	EXPECT_EQ(child->paddingRight.referenceUnit, &grandparent->width);
}

// A ratio padding needs a parent to measure against. Without one (before addChild, or on a layer)
// the value is taken as pixels and the caller is told, instead of the parent being dereferenced.
TEST_F(NodeUIBoxGLTest, ARatioPaddingWithoutAParentIsTakenAsPixelsWithAWarning) {
	std::unique_ptr<NodeUI> lone(box());
	std::unique_ptr<UILayer> layer(new UILayer(0.f, 0.f, 0.f, 0.f));
	for (NodeUI* node : {lone.get(), static_cast<NodeUI*>(layer.get())}) {
		LogCapture log;
		node->setPaddingLeft(0.5f);
		node->setPaddingTop(1.f);
		EXPECT_EQ(node->paddingLeft.type, UIUnit::PIXEL);
		EXPECT_EQ(node->paddingLeft.value, 0.5f);
		EXPECT_EQ(node->paddingTop.type, UIUnit::PIXEL);
		EXPECT_EQ(node->paddingTop.value, 1.f);
		EXPECT_EQ(log.texts(Log::Level::Warning),
		          (std::vector<std::string>{
		              "UI padding 0.5 is a ratio, but the node has no UI parent to measure it against: taken as "
		              "0.5 pixels",
		              "UI padding 1 is a ratio, but the node has no UI parent to measure it against: taken as 1 "
		              "pixels"}));

		// Values that need no reference are taken as always, without a word.
		log.clear();
		node->setPadding(-0.5f, 0.f, 12.f, 1e-8f);
		EXPECT_EQ(node->paddingLeft.type, UIUnit::AUTO);
		EXPECT_EQ(node->paddingRight.getSize(), 0.f);
		EXPECT_EQ(node->paddingBottom.getSize(), 12.f);
		EXPECT_EQ(node->paddingTop.getSize(), 0.f);
		EXPECT_TRUE(log.entries.empty());
	}
}

TEST_F(NodeUIBoxGLTest, BoxSizingTakesMarginsAndPaddingsOutOfRatioAndPixelSizes) {
	// Horizontal: a ratio padding of 0.1 of a 200-wide parent, 10 px and a 5 px margin (35 in all).
	// Vertical: 4 and 6 px and a 2 px margin (12 in all).
	struct Row {
		int boxSizing;
		float ratioWidth;  // ratio 1 of the parent
		float pixelHeight; // 120 px asked
		float squareWidth; // ratio 1 of the node's own height
	} rows[] = {
	    {1, 200.f - 35.f, 120.f - 12.f, 108.f - 35.f},
	    {0, 200.f, 120.f, 120.f},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.boxSizing);
		std::unique_ptr<NodeUI> parent(box());
		parent->setPixelWidth(200.f);
		NodeUI* child = box();
		parent->addChild(child);
		child->boxSizing = row.boxSizing;
		child->setPadding(0.1f, 10.f, 4.f, 6.f);
		child->marginLeft.setPixels(5.f);
		child->marginTop.setPixels(2.f);

		child->setRationalWidth(1.f, parent.get());
		EXPECT_FLOAT_EQ(child->getWidth(), row.ratioWidth);
		EXPECT_FLOAT_EQ(child->getWidth(true, true), row.ratioWidth + 35.f);
		EXPECT_FLOAT_EQ(child->getWidth(true, false), row.ratioWidth + 30.f);
		child->setPixelHeight(120.f);
		EXPECT_FLOAT_EQ(child->getHeight(), row.pixelHeight);
		EXPECT_FLOAT_EQ(child->getHeight(true, false), row.pixelHeight + 10.f);
		EXPECT_FLOAT_EQ(child->getHeight(false, true), row.pixelHeight + 2.f);
		child->setSquareWidth(1.f);
		EXPECT_FLOAT_EQ(child->getWidth(), row.squareWidth);
		EXPECT_EQ(child->width.referenceUnit, &child->height);
	}
}

TEST_F(NodeUIBoxGLTest, SquareSizesFollowTheOtherDimensionAtTheNextUpdate) {
	std::unique_ptr<NodeUI> node(box());
	node->setPadding(10.f, 3.f);
	node->setPixelHeight(306.f);
	ASSERT_EQ(node->getHeight(), 300.f);
	node->setSquareWidth(1.f);
	EXPECT_EQ(node->getWidth(), 280.f);

	node->setPixelHeight(206.f);
	EXPECT_EQ(node->getWidth(), 280.f) << "measured at the next updateWidth only";
	node->updateWidth();
	EXPECT_EQ(node->getWidth(), 180.f);

	std::unique_ptr<NodeUI> other(box());
	other->setPixelWidth(200.f);
	other->setSquareHeight(0.5f);
	EXPECT_EQ(other->getHeight(), 100.f);
}

TEST_F(NodeUIBoxGLTest, AutomaticSizesAreTheLargestChildWithItsMarginsAndPaddings) {
	std::unique_ptr<NodeUI> parent(box());
	EXPECT_EQ(parent->getContentsWidth(), 0.f);
	EXPECT_EQ(parent->getContentsHeight(), 0.f);

	NodeUI* narrow = box();
	NodeUI* wide = box();
	parent->addChild(narrow);
	parent->addChild(wide);
	narrow->setPadding(5.f);
	narrow->setPixelWidth(40.f); // the content is 30, the box 40
	narrow->setPixelHeight(90.f);
	wide->boxSizing = 0;
	wide->setPixelWidth(60.f);
	wide->marginRight.setPixels(10.f);
	wide->setPixelHeight(20.f);
	// Something else under the contents is no UI child and counts for nothing.
	parent->contents->addChild(new Transform(), false);

	parent->setAutoresizeWidth();
	parent->setAutoresizeHeight();
	EXPECT_EQ(parent->getWidth(), 70.f);
	EXPECT_EQ(parent->getHeight(), 90.f);

	// An automatic size follows at the next updateWidth.
	wide->setPixelWidth(100.f);
	parent->updateWidth();
	EXPECT_EQ(parent->getWidth(), 110.f);
}

TEST_F(NodeUIBoxGLTest, PixelSizesReachTheChildrensRatiosAndTakeTheNodesPaddingsAsLastMeasured) {
	std::unique_ptr<NodeUI> grandparent(box());
	grandparent->setPixelWidth(400.f);
	NodeUI* parent = box();
	grandparent->addChild(parent);
	parent->setPaddingLeft(0.1f); // 40 px of the grandparent
	parent->setPaddingRight(10.f);
	parent->updateWidth();
	NodeUI* child = box();
	parent->addChild(child);
	child->setRationalWidth(0.5f, parent);

	parent->setPixelWidth(250.f);
	EXPECT_EQ(parent->getWidth(), 200.f);
	EXPECT_EQ(child->getWidth(), 100.f);

	// The grandparent changes behind the parent's back: its ratio padding is not measured again.
	grandparent->width.value = 100.f;
	parent->setPixelWidth(250.f);
	EXPECT_EQ(parent->getWidth(), 200.f);

	grandparent->setPixelWidth(100.f);
	EXPECT_EQ(parent->paddingLeft.getSize(), 10.f) << "the grandparent re-measures its children";
	parent->setPixelWidth(250.f);
	EXPECT_EQ(parent->getWidth(), 230.f);
	EXPECT_EQ(child->getWidth(), 115.f);
}

TEST_F(NodeUIBoxGLTest, ChildrenHangInWrappersThatRemoveChildDeletes) {
	std::unique_ptr<NodeUI> parent(box());
	NodeUI* q = box();
	NodeUI* r = box();
	NodeUI* s = box();
	Transform* qWrapper = parent->addChild(q);
	Transform* rWrapper = parent->addChild(r);
	parent->addChild(s);
	ASSERT_NE(rWrapper, nullptr);
	ASSERT_NE(qWrapper, nullptr);
	EXPECT_EQ(q->parents.front(), qWrapper);
	EXPECT_EQ(parent->contents->children[0], qWrapper);
	EXPECT_EQ(parent->contents->children[1], rWrapper);
	EXPECT_EQ(q->parent, parent.get());

	std::unique_ptr<NodeUI> stranger(box());
	std::unique_ptr<NodeUI> strangersParent(box());
	EXPECT_EQ(parent->removeChild(stranger.get()), -1) << "no wrapper at all";
	strangersParent->addChild(stranger.get());
	EXPECT_EQ(parent->removeChild(stranger.get()), -1) << "a wrapper elsewhere";
	EXPECT_EQ(stranger->parent, strangersParent.get());
	EXPECT_EQ(parent->contents->children.size(), 3u);
	strangersParent->removeChild(stranger.get());

	parent->layoutDirty = false;
	EXPECT_EQ(parent->removeChild(r, false), 1);
	EXPECT_FALSE(parent->layoutDirty);
	EXPECT_EQ(parent->contents->children.size(), 2u);
	EXPECT_EQ(parent->contents->children[1], s->parents.front()) << "r's wrapper is gone";
	EXPECT_TRUE(r->parents.empty());
	EXPECT_EQ(r->parent, nullptr);
	delete r;

	q->layoutDirty = false;
	EXPECT_EQ(parent->removeChild(s), 1);
	EXPECT_TRUE(parent->layoutDirty);
	EXPECT_TRUE(q->layoutDirty) << "the parent's invalidation reaches every UI descendant";
	delete s;

	parent->layoutDirty = false;
	std::unique_ptr<NodeUI> t(box());
	parent->addChild(t.get(), false);
	EXPECT_FALSE(parent->layoutDirty);
	parent->removeChild(t.get(), false);
}

TEST_F(NodeUIBoxGLTest, RecursionVisitsEveryNodeAfterItsDescendants) {
	std::unique_ptr<NodeUI> p(box());
	NodeUI* q = box();
	NodeUI* r = box();
	NodeUI* s = box();
	p->addChild(q);
	p->addChild(r);
	q->addChild(s);
	p->name = "P";
	q->name = "Q";
	r->name = "R";
	s->name = "S";
	// A wrapper around something that is not a UI node is skipped.
	p->contents->addChild(new Transform(), true);

	for (bool includeSelf : {true, false}) {
		std::string order;
		p->doRecursivelyOnUIChildren([&order](NodeUI* node) { order += node->name; }, includeSelf);
		EXPECT_EQ(order, includeSelf ? "SQRP" : "SQR");
	}
}

TEST_F(NodeUIBoxGLTest, AutoResizeScalesTheBackgroundAndPlacesTheLayers) {
	std::unique_ptr<NodeUI> node(box());
	node->boxSizing = 0;
	node->marginLeft.setPixels(3.f);
	node->marginBottom.setPixels(4.f);
	node->setPadding(5.f, 7.f, 6.f, 8.f);
	node->setPixelWidth(50.f);
	node->setPixelHeight(20.f);
	node->autoResize();

	EXPECT_EQ(placeOf(node->contents), glm::vec3(3.f + 5.f, 4.f + 6.f, 0.f));
	Transform* quad = node->background->meshTransform;
	EXPECT_EQ(placeOf(quad), glm::vec3(3.f, 4.f, 0.f));
	EXPECT_EQ(placeOf(quad, glm::vec3(1.f, 1.f, 0.f)), glm::vec3(3.f + 62.f, 4.f + 34.f, 0.f));

	// An invalidated node runs it at its next update.
	node->setPixelWidth(10.f);
	node->layoutDirty = true;
	node->update(&step);
	EXPECT_FALSE(node->layoutDirty);
	EXPECT_EQ(placeOf(quad, glm::vec3(1.f, 1.f, 0.f)), glm::vec3(3.f + 22.f, 4.f + 34.f, 0.f));
}

} // namespace
