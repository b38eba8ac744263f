// A UI that has settled allocates nothing from one tick to the next: picking keeps its ray result,
// boxes that did not move keep their colliders, and drawing reuses what the first frames built.
// The C++ allocations, and Bullet's, are counted (support/AllocationCounter).

#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/MeshInterface.h"
#include "render/Plane.h"
#include "ui/UILayer.h"
#include "ui/UITestKit.h"
#include "ui/VerticalLinearLayout.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using allocationcounter::allocations;
using allocationcounter::counting;

class UISteadyStateGLTest : public uitest::UIGLTest {
protected:
	void SetUp() override {
		UIGLTest::SetUp();
		allocationcounter::countBullet();
	}
	void TearDown() override {
		allocationcounter::stopCountingBullet();
		UIGLTest::TearDown();
	}
};

TEST_F(UISteadyStateGLTest, ASettledLayerTicksAndDrawsWithoutAllocating) {
	UILayer layer(0.f, 0.f, 0.f, 0.f);
	auto* layout = new VerticalLinearLayout(layer.world);
	layer.addChild(layout);
	layout->setRationalWidth(1.f, &layer);
	layout->setRationalHeight(1.f, &layer);
	layout->horizontalAlignment = 1;
	layout->verticalAlignment = 1;
	auto* button = new NodeUI(layer.world, true);
	layout->addChild(button);
	button->setPixelWidth(60.f);
	button->setPixelHeight(30.f);
	std::vector<uitest::Heard> heard;
	uitest::listen(button, tick, heard);
	auto* framed = new NodeUI(layer.world, true);
	layout->addChild(framed);
	framed->setPixelWidth(40.f);
	framed->setPixelHeight(20.f);
	framed->renderMode = 1;
	layer.load();

	MatrixStack stack;
	RenderOptions options;
	options.viewPortWidth = 200;
	options.viewPortHeight = 120;
	glViewport(0, 0, 200, 120);
	Mouse::getInstance().x = 100;
	Mouse::getInstance().y = 60;
	auto frame = [&] {
		layer.resize(0.f, 200.f, 0.f, 120.f);
		runTick(&layer);
		layer.render(&stack, &options);
	};
	for (int i = 0; i < 4; ++i) {
		frame();
	}
	ASSERT_FALSE(heard.empty()) << "the mouse is over the button";

	allocations = 0;
	counting = true;
	for (int i = 0; i < 10; ++i) {
		frame();
	}
	counting = false;
	EXPECT_EQ(allocations.load(), 0);
	glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
}

} // namespace
