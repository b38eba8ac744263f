// Layouts: a vertical linear layout stacks its children from the top, aligns the stack by its total
// height and each child by its own width, and re-places them whenever its layout is invalidated.

#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "ui/UILayer.h"
#include "ui/UITestKit.h"
#include "ui/VerticalLinearLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class LayoutGLTest : public uitest::UIGLTest {
protected:
	BulletWorld world{glm::vec3(0.f, -9.8f, 0.f)};

	// A child of the layout with the given outer size (boxSizing 1: margins and paddings included).
	NodeUI* addChild(NodeUI* layout, float w, float h) {
		auto* child = new NodeUI(&world, false);
		layout->addChild(child);
		child->setPixelWidth(w);
		child->setPixelHeight(h);
		return child;
	}

	static glm::vec3 wrapperPlace(NodeUI* child) { return child->parents.front()->translationVector; }
};

TEST_F(LayoutGLTest, ALayoutIsATransparentBoxWithoutMouseEventsSizedByItsContents) {
	std::unique_ptr<VerticalLinearLayout> layout(new VerticalLinearLayout(&world));
	EXPECT_FALSE(layout->mouseEnabled);
	EXPECT_EQ(layout->bgAlpha, 0.f);
	EXPECT_EQ(layout->bgRed, -1.f);
	EXPECT_EQ(layout->width.type, UIUnit::AUTO);
	EXPECT_EQ(layout->height.type, UIUnit::AUTO);
	EXPECT_EQ(layout->horizontalAlignment, 0);
	EXPECT_EQ(layout->verticalAlignment, 0);
	runTick(layout.get());
	EXPECT_EQ(layout->getWidth(), 0.f);
	EXPECT_EQ(layout->getHeight(), 0.f);
	EXPECT_EQ(layout->shape, nullptr);
}

TEST_F(LayoutGLTest, ACentredChildSitsInTheMiddleOfAWideLayout) {
	std::unique_ptr<VerticalLinearLayout> layout(new VerticalLinearLayout(&world));
	layout->setPixelWidth(640.f);
	layout->setPixelHeight(480.f);
	layout->horizontalAlignment = 1;
	layout->verticalAlignment = 1;
	NodeUI* child = addChild(layout.get(), 480.f, 480.f);
	runTick(layout.get());
	EXPECT_EQ(wrapperPlace(child), glm::vec3(80.f, 0.f, 0.f));
	EXPECT_EQ(layout->getAlignmentOffset(), glm::vec3(320.f, 240.f, 0.f));
}

TEST_F(LayoutGLTest, ChildrenStackFromTheTopAndAlignByTheirOwnWidths) {
	// Children of widths 40, 70, 10 and heights 10, 20, 30, in that order.
	struct Row {
		const char* name;
		int horizontal, vertical;
		float width, height; // 0: automatic
		float x[3], y[3];
	} rows[] = {
	    {"start, automatic size", 0, 0, 0.f, 0.f, {0.f, 0.f, 0.f}, {50.f, 30.f, 0.f}},
	    {"start", 0, 0, 200.f, 100.f, {0.f, 0.f, 0.f}, {50.f, 30.f, 0.f}},
	    {"end", 2, 2, 200.f, 100.f, {160.f, 130.f, 190.f}, {90.f, 70.f, 40.f}},
	    {"centre", 1, 1, 200.f, 100.f, {80.f, 65.f, 95.f}, {70.f, 50.f, 20.f}},
	    {"unknown alignments", 7, -1, 200.f, 100.f, {0.f, 0.f, 0.f}, {50.f, 30.f, 0.f}},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		std::unique_ptr<VerticalLinearLayout> layout(new VerticalLinearLayout(&world));
		if (row.width > 0.f) {
			layout->setPixelWidth(row.width);
			layout->setPixelHeight(row.height);
		}
		layout->horizontalAlignment = row.horizontal;
		layout->verticalAlignment = row.vertical;
		NodeUI* children[3] = {addChild(layout.get(), 40.f, 10.f), addChild(layout.get(), 70.f, 20.f),
		                       addChild(layout.get(), 10.f, 30.f)};
		runTick(layout.get());
		for (int i = 0; i < 3; ++i) {
			EXPECT_EQ(wrapperPlace(children[i]), glm::vec3(row.x[i], row.y[i], 0.f)) << "child " << i;
		}
		if (row.width == 0.f) {
			EXPECT_EQ(layout->getWidth(), 70.f);
			EXPECT_EQ(layout->getHeight(), 60.f) << "the sum of the heights";
		}
	}
}

TEST_F(LayoutGLTest, PlacementRunsOnlyAfterAnInvalidationAndUsesTheSizesTheTickBeganWith) {
	std::unique_ptr<VerticalLinearLayout> layout(new VerticalLinearLayout(&world));
	layout->verticalAlignment = 2;
	layout->setPixelHeight(100.f);
	NodeUI* first = addChild(layout.get(), 10.f, 10.f);
	NodeUI* second = addChild(layout.get(), 10.f, 20.f);
	runTick(layout.get());
	ASSERT_EQ(wrapperPlace(first).y, 90.f);

	second->setPixelHeight(50.f);
	runTick(layout.get());
	EXPECT_EQ(wrapperPlace(first).y, 90.f) << "nothing was invalidated";

	layout->invalidateLayout();
	runTick(layout.get());
	EXPECT_EQ(wrapperPlace(second).y, 40.f);
	EXPECT_EQ(wrapperPlace(first).y, 90.f);

	// Removing a child invalidates the layout: the one left moves to the top.
	layout->removeChild(second);
	delete second;
	runTick(layout.get());
	EXPECT_EQ(wrapperPlace(first).y, 90.f);
	layout->verticalAlignment = 0;
	layout->invalidateLayout();
	runTick(layout.get());
	EXPECT_EQ(wrapperPlace(first).y, 0.f);
}

// The title scene's pictures: a layout filling the layer with its child centred, the child as high
// as the layout and square. The layer is wider than high, then higher than wide.
TEST_F(LayoutGLTest, ASquarePictureIsCentredInALayoutThatFillsTheLayer) {
	std::unique_ptr<UILayer> layer(new UILayer(0.f, 0.f, 0.f, 0.f));
	auto* layout = new VerticalLinearLayout(layer->world);
	layer->addChild(layout, true);
	layout->setRationalHeight(1.f, layer.get());
	layout->setRationalWidth(1.f, layer.get());
	layout->horizontalAlignment = 1;
	layout->verticalAlignment = 1;
	auto* picture = new NodeUI(layer->world, false);
	layout->addChild(picture, true);
	picture->setRationalHeight(1.f, layout);
	picture->setSquareWidth(1.f);

	struct Row {
		float width, height;
	} rows[] = {{320.f, 200.f}, {200.f, 320.f}};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.width);
		layer->resize(0.f, row.width, 0.f, row.height);
		runTick(layer.get());
		EXPECT_EQ(layout->getWidth(), row.width);
		EXPECT_EQ(layout->getHeight(), row.height);
		EXPECT_EQ(picture->getHeight(), row.height);
		EXPECT_EQ(picture->getWidth(), row.height);
		EXPECT_EQ(wrapperPlace(picture), glm::vec3((row.width - row.height) / 2.f, 0.f, 0.f));
	}
}

} // namespace
