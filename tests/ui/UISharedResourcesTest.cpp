// The UI's shared background shader and collider mesh on the started engine: built by the first
// box, kept while boxes come and go, released by the shut-down and built afresh after a new
// start-up in the same process, so that no box ever draws with a program of a dead context.

// GLEW before anything that brings in GL's own header.
#include <GL/glew.h>

#include "app/StartedEngineFixture.h"
#include "core/EngineState.h"
#include "render/MeshInterface.h"
#include "render/Plane.h"
#include "shader/ComponentShaderBase.h"
#include "ui/UILayer.h"

#include <gtest/gtest.h>

namespace {

class UISharedResourcesTest : public StartedEngineFixture {
protected:
	// A layer the size of the window with one mouse-enabled box, a few ticks old.
	static void buildAndTick();
};

void UISharedResourcesTest::buildAndTick() {
	UILayer layer(0.f, 0.f, 0.f, 0.f);
	layer.resize(0.f, float(windowWidth), 0.f, float(windowHeight));
	auto* box = new NodeUI(layer.world, true);
	layer.addChild(box);
	box->setPixelWidth(30.f);
	box->setPixelHeight(20.f);
	layer.load();
	for (int i = 0; i < 3; ++i) {
		layer.update(&vesk::step);
	}
	ASSERT_NE(box->shape, nullptr);
	EXPECT_EQ(box->background->shader, NodeUI::backgroundShader);
	EXPECT_TRUE(glIsProgram(static_cast<GLuint>(NodeUI::backgroundShader->programId)));
}

TEST_F(UISharedResourcesTest, TheShutDownReleasesTheSharedShaderAndMeshAndANewStartUpBuildsThemAgain) {
	ASSERT_EQ(NodeUI::backgroundShader, nullptr);
	buildAndTick();
	ASSERT_NE(NodeUI::backgroundShader, nullptr);
	ASSERT_NE(NodeUI::colliderMesh, nullptr);
	EXPECT_EQ(NodeUI::backgroundShader, Plane::backgroundShader) << "one pointer under two names";
	EXPECT_EQ(NodeUI::backgroundShader->name, "NodeUI background shader");
	EXPECT_EQ(NodeUI::colliderMesh->name, "NodeUI collider mesh");
	EXPECT_EQ(NodeUI::backgroundShader->referenceCount, 1) << "every box is gone; the static holds it";
	EXPECT_EQ(NodeUI::colliderMesh->referenceCount, 1);

	vesk::destruct();
	EXPECT_EQ(NodeUI::backgroundShader, nullptr);
	EXPECT_EQ(Plane::backgroundShader, nullptr);
	EXPECT_EQ(NodeUI::backgroundTint, nullptr);
	EXPECT_EQ(NodeUI::backgroundAlpha, nullptr);
	EXPECT_EQ(NodeUI::colliderMesh, nullptr);

	vesk::initialize();
	buildAndTick();
	EXPECT_NE(NodeUI::backgroundShader, nullptr);
	EXPECT_NE(NodeUI::colliderMesh, nullptr);
	// The fixture shuts the engine down once more: the statics go with it again.
}

} // namespace
