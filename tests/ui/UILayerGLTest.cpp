// The UI layer: resizing, drawing through its own camera into a viewport that is not square (tinted
// and textured boxes read back where the layout puts them), drawing a box through its own
// texture, leaving the pass's state as it found it, and a layer of no size.

#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "physics/BulletDebugDrawer.h"
#include "render/FBOTexture.h"
#include "render/MeshEntity.h"
#include "render/MeshInterface.h"
#include "render/OrthographicCamera.h"
#include "render/Plane.h"
#include "render/ProgrammaticTexture.h"
#include "render/RenderTestKit.h"
#include "render/StandardFrameBuffer.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"
#include "ui/UILayer.h"
#include "ui/UITestKit.h"
#include "ui/VerticalLinearLayout.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

using rendertest::Pixel;
using rendertest::readPixel;

namespace {

constexpr int viewWidth = 200;
constexpr int viewHeight = 120;
const Pixel clearColour{0, 0, 128};

bool near(const Pixel& a, const Pixel& b, int tolerance) {
	return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class UILayerGLTest : public uitest::UIGLTest {
protected:
	std::unique_ptr<UILayer> layer;
	MatrixStack stack;
	RenderOptions options;

	void SetUp() override {
		UIGLTest::SetUp();
		layer.reset(new UILayer(0.f, 0.f, 0.f, 0.f));
		layer->resize(0.f, float(viewWidth), 0.f, float(viewHeight));
		layer->load();
		options.viewPortWidth = viewWidth;
		options.viewPortHeight = viewHeight;
	}
	void TearDown() override {
		layer.reset();
		glDisable(GL_BLEND);
		glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		UIGLTest::TearDown();
	}

	// What a scene does before its UI layer draws: its viewport, its clear colour, blending on.
	void draw() {
		glViewport(0, 0, viewWidth, viewHeight);
		glClearColor(0.f, 0.f, 128.f / 255.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		layer->render(&stack, &options);
	}

	NodeUI* addBox(NodeUI* parent, float w, float h) {
		auto* node = new NodeUI(layer->world, false);
		parent->addChild(node);
		node->setPixelWidth(w);
		node->setPixelHeight(h);
		return node;
	}

	// 2 x 2 texels with mipmaps, as image textures have them, the first row on top as decoded
	// images are: red, green over blue, white.
	static Texture* quadrants() {
		const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
		auto* texture = new ProgrammaticTexture(true);
		texture->width = 2;
		texture->height = 2;
		texture->channels = 4;
		texture->updateSizes();
		auto* pixels = static_cast<unsigned char*>(std::malloc(sizeof rgba));
		std::memcpy(pixels, rgba, sizeof rgba);
		texture->setData(pixels);
		return texture;
	}
};

TEST_F(UILayerGLTest, TintedAndTexturedBoxesDrawWhereTheLayoutPutsThem) {
	auto* layout = new VerticalLinearLayout(layer->world);
	layer->addChild(layout);
	layout->setRationalWidth(1.f, layer.get());
	layout->setRationalHeight(1.f, layer.get());
	layout->horizontalAlignment = 1;
	layout->verticalAlignment = 1;
	NodeUI* tinted = addBox(layout, 60.f, 20.f);
	tinted->setBackgroundColour(1.f, 0.5f, 0.f, 1.f);
	NodeUI* textured = addBox(layout, 40.f, 40.f);
	textured->setPadding(5.f);
	textured->setPixelWidth(40.f);
	textured->setPixelHeight(40.f);
	textured->background->mesh->addTexture(quadrants());
	runTick(layer.get());
	runTick(layer.get());

	// The stack of 60 is centred in 120: the textured box (last) spans y 30-70, the tinted one
	// 70-90; each is centred on x 100. The texture covers the padding too.
	draw();
	expectNoGLError("draw");
	struct Probe {
		int x, y;
		Pixel colour;
	} probes[] = {
	    {100, 80, {255, 128, 0}}, {71, 71, {255, 128, 0}}, {128, 88, {255, 128, 0}},   {90, 60, {255, 0, 0}},
	    {110, 60, {0, 255, 0}},   {90, 40, {0, 0, 255}},   {110, 40, {255, 255, 255}}, {20, 60, clearColour},
	    {180, 60, clearColour},   {100, 95, clearColour},  {100, 25, clearColour},     {68, 80, clearColour},
	    {132, 80, clearColour},   {78, 50, clearColour},   {122, 50, clearColour},
	};
	// The texture is filtered linearly: half a pixel off a texel's centre mixes in a little of the
	// next one.
	for (const Probe& p : probes) {
		EXPECT_TRUE(near(readPixel(p.x, p.y), p.colour, 16)) << p.x << ", " << p.y << ": " << readPixel(p.x, p.y);
	}

	// A transparent box draws nothing.
	tinted->setBackgroundColour(0.f, 0.f, 0.f, 0.f);
	draw();
	EXPECT_EQ(readPixel(100, 80), clearColour);
}

TEST_F(UILayerGLTest, ABoxDrawnThroughItsOwnTextureLooksTheSameAndHoldsOneTexture) {
	NodeUI* box = addBox(layer.get(), 60.f, 40.f);
	box->parents.front()->translate(20.f, 10.f, 0.f, false);
	box->setBackgroundColour(0.f, 1.f, 0.f, 1.f);
	NodeUI* inner = addBox(box, 20.f, 10.f);
	inner->parents.front()->translate(10.f, 10.f, 0.f, false);
	inner->setBackgroundColour(1.f, 0.f, 0.f, 1.f);
	box->renderMode = 1;
	// Loaded with the scene, as the game does once its UI is built.
	layer->load();
	runTick(layer.get());

	const Pixel green{0, 255, 0}, red{255, 0, 0};
	draw();
	expectNoGLError("draw");
	EXPECT_EQ(readPixel(60, 40), green);
	EXPECT_EQ(readPixel(21, 11), green);
	EXPECT_EQ(readPixel(78, 48), green);
	EXPECT_EQ(readPixel(40, 25), red) << "the child is drawn into the texture the right way up";
	EXPECT_EQ(readPixel(40, 35), green);
	EXPECT_EQ(readPixel(19, 9), clearColour);
	EXPECT_EQ(readPixel(81, 51), clearColour);
	ASSERT_NE(box->renderedTexture, nullptr);
	EXPECT_EQ(box->renderedTexture->referenceCount, 1) << "held by the textured plane's mesh alone";
	EXPECT_EQ(box->texturedPlane->mesh->textures.size(), 1u);
	EXPECT_EQ(box->textureFrameBuffer->width, 60u);
	EXPECT_EQ(box->textureFrameBuffer->height, 40u);
	EXPECT_EQ(rendertest::getInt(GL_FRAMEBUFFER_BINDING), 0);
	GLint viewport[4];
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(viewport[2], viewWidth);
	EXPECT_EQ(viewport[3], viewHeight);
	EXPECT_EQ(options.viewPortWidth, viewWidth);

	// A new size gives a new texture of that size in place of the old one.
	box->setPixelWidth(80.f);
	box->invalidateLayout();
	runTick(layer.get());
	draw();
	EXPECT_EQ(readPixel(98, 48), green);
	EXPECT_EQ(box->textureFrameBuffer->width, 80u);
	ASSERT_NE(box->renderedTexture, nullptr);
	EXPECT_EQ(box->renderedTexture->width, 80);
	EXPECT_EQ(box->renderedTexture->referenceCount, 1);
	EXPECT_EQ(box->texturedPlane->mesh->textures.size(), 1u);

	// The same size again: the texture is refreshed in place.
	FBOTexture* texture = box->renderedTexture;
	inner->setBackgroundColour(0.f, 0.f, 1.f, 1.f);
	runTick(layer.get());
	draw();
	EXPECT_EQ(box->renderedTexture, texture);
	EXPECT_EQ(readPixel(40, 25), (Pixel{0, 0, 255}));

	// Unloading frees all four, and drawing after a new load builds them again.
	layer->unload();
	EXPECT_EQ(box->textureCamera, nullptr);
	EXPECT_EQ(box->textureFrameBuffer, nullptr);
	EXPECT_EQ(box->renderedTexture, nullptr);
	EXPECT_EQ(box->texturedPlane, nullptr);
	EXPECT_FALSE(NodeUI::backgroundShader->loaded);
	layer->load();
	runTick(layer.get());
	draw();
	EXPECT_EQ(readPixel(40, 25), (Pixel{0, 0, 255}));
	expectNoGLError("after reload");
}

// The textured plane exists from the first draw on, also for a box too small to draw a frame of:
// it is freed with the box though no texture camera was ever made.
TEST_F(UILayerGLTest, ABoxSmallerThanAPixelDrawsNoFrameAndFreesItsTexturedPlane) {
	NodeUI* box = addBox(layer.get(), 0.5f, 30.f);
	box->renderMode = 1;
	runTick(layer.get());
	draw();
	EXPECT_NE(box->texturedPlane, nullptr);
	EXPECT_EQ(box->textureCamera, nullptr);
	EXPECT_EQ(box->textureFrameBuffer, nullptr);
	EXPECT_EQ(box->renderFrame(&options), nullptr);
	layer->removeChild(box);
	delete box;
	expectNoGLError();
}

TEST_F(UILayerGLTest, DrawingLeavesThePassAsItFoundIt) {
	// An override shader that draws: it is the pass's, and stays so.
	auto* shader = new ComponentShaderBase(true);
	shader->components.push_back(new ShaderComponentMVP(shader));
	shader->components.push_back(new ShaderComponentTexture(shader, -1.f));
	shader->compileShader();
	shader->load();
	shader->incrementReferenceCount();
	for (bool depth : {true, false}) {
		SCOPED_TRACE(depth);
		const glm::mat4 view = glm::translate(glm::mat4(1.f), glm::vec3(1.f, 2.f, 3.f));
		const glm::mat4 projection = glm::scale(glm::mat4(1.f), glm::vec3(2.f, 3.f, 4.f));
		const glm::mat4 model = glm::translate(glm::mat4(1.f), glm::vec3(-4.f, 5.f, 0.f));
		stack.setCamera(view, projection);
		stack.currentModelMatrix = model;
		options.overrideShader = depth ? nullptr : shader;
		if (depth) {
			glEnable(GL_DEPTH_TEST);
		} else {
			glDisable(GL_DEPTH_TEST);
		}
		layer->render(&stack, &options);
		EXPECT_EQ(stack.viewMatrix, view);
		EXPECT_EQ(stack.projectionMatrix, projection);
		EXPECT_EQ(stack.currentModelMatrix, model);
		EXPECT_TRUE(stack.savedMatrices.empty());
		EXPECT_EQ(*stack.getModelViewProjection(), projection * view * model);
		EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, depth);
		EXPECT_EQ(options.overrideShader, depth ? nullptr : shader);
	}
	options.overrideShader = nullptr;
	glDisable(GL_DEPTH_TEST);
	shader->release();
}

TEST_F(UILayerGLTest, OnlyNewBoundsResizeTheLayerAndInvalidateItsNodes) {
	NodeUI* child = addBox(layer.get(), 10.f, 10.f);
	child->setRationalWidth(0.5f, layer.get());
	runTick(layer.get());
	ASSERT_FALSE(child->layoutDirty);
	ASSERT_FALSE(layer->layoutDirty);

	layer->resize(0.f, float(viewWidth), 0.f, float(viewHeight));
	EXPECT_FALSE(child->layoutDirty);
	EXPECT_FALSE(layer->layoutDirty);

	layer->resize(0.f, float(viewWidth), 0.f, 300.f);
	EXPECT_EQ(layer->getWidth(), float(viewWidth));
	EXPECT_EQ(layer->getHeight(), 300.f);
	EXPECT_EQ(layer->camera->top, 300.f);
	EXPECT_EQ(child->getWidth(), 100.f);
	EXPECT_TRUE(child->layoutDirty);
	EXPECT_TRUE(layer->layoutDirty);
	EXPECT_TRUE(layer->updateRenderFrame);
}

TEST_F(UILayerGLTest, ALayerOfNoSizeDrawsAndPicksNothing) {
	layer.reset(new UILayer(0.f, 0.f, 0.f, 0.f));
	NodeUI* child = addBox(layer.get(), 10.f, 10.f);
	child->setRationalWidth(1.f, layer.get());
	child->setRationalHeight(1.f, layer.get());
	child->setBackgroundColour(1.f, 1.f, 1.f, 1.f);
	auto* picked = new NodeUI(layer->world, true);
	layer->addChild(picked);
	picked->setPixelWidth(50.f);
	picked->setPixelHeight(50.f);
	picked->setBackgroundColour(0.f, 0.f, 0.f, 0.f);
	Mouse::getInstance().x = 25;
	Mouse::getInstance().y = 25;
	runTick(layer.get());
	runTick(layer.get());
	EXPECT_EQ(layer->getWidth(), 0.f);
	EXPECT_EQ(layer->getHeight(), 0.f);
	EXPECT_EQ(child->getWidth(), 0.f);
	EXPECT_EQ(child->getHeight(), 0.f);
	EXPECT_FALSE(layer->mouseOverThisFrame);
	EXPECT_TRUE(picked->mouseOverThisFrame) << "a box of its own size, transparent, is still under the mouse";

	const glm::mat4 projection = layer->camera->getProjectionMatrix(glm::vec2(0.f, 0.f));
	for (int c = 0; c < 4; ++c) {
		for (int r = 0; r < 4; ++r) {
			EXPECT_TRUE(std::isfinite(projection[c][r])) << c << ", " << r;
		}
	}
	draw();
	expectNoGLError("draw");
	EXPECT_EQ(readPixel(5, 5), clearColour);
}

TEST_F(UILayerGLTest, TheDebugViewDrawsTheCollidersOverEveryBox) {
	auto* box = new NodeUI(layer->world, true);
	layer->addChild(box)->translate(40.f, 30.f, 0.f, false);
	box->setPixelWidth(100.f);
	box->setPixelHeight(50.f);
	box->setBackgroundColour(0.f, 0.f, 0.f, 1.f);
	runTick(layer.get());
	layer->debugDrawer->setDebugMode(btIDebugDraw::DBG_DrawWireframe);
	draw();
	// Bullet draws a static body's wireframe green, along the box's edges.
	const Pixel edge = readPixel(90, 30);
	EXPECT_GT(edge.g, 100) << edge;
	EXPECT_EQ(readPixel(90, 55), (Pixel{0, 0, 0})) << "inside the black box";
}

} // namespace
