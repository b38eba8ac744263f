/*
 * Draws through BulletDebugDrawer into the test GL window and reads pixels back to check colours,
 * GL state and shader ownership. The fixture builds a BulletWorld and installs a RecordingDrawer,
 * which notes the line width, depth test and program current at each drawLine before passing the
 * line on. An orthographic camera makes world units equal window pixels, so box edges land on
 * known pixels. Boxes are static bodies with a forced activation state, since Bullet picks the
 * wireframe colour from that state. Direct draw calls need bind() first, and TearDown detaches and
 * unloads the drawer before deleting it.
 */
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "physics/BulletDebugDrawer.h"
#include "physics/BulletWorld.h"
#include "render/RenderTestKit.h"
#include "shader/ComponentShaderBase.h"
#include "support/GLEnvironment.h"

#include <GL/glew.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using rendertest::Pixel;
using rendertest::readPixel;

namespace {

const Pixel black{0, 0, 0};
const Pixel red{255, 0, 0};
const Pixel green{0, 255, 0};
const Pixel blue{0, 0, 255};
const Pixel yellow{255, 255, 0};

// Notes the GL state each line is drawn in.
class RecordingDrawer : public BulletDebugDrawer {
public:
	// Sampled inside drawLine, so the checks see the state Bullet's calls actually run under, not
	// the state before or after render.
	struct Line {
		float width;
		bool depthTest;
		GLint program;
	};
	std::vector<Line> lines;

	using BulletDebugDrawer::BulletDebugDrawer;
	using BulletDebugDrawer::drawLine;
	void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
	              const btVector3& toColor) override {
		GLfloat width = 0.f;
		glGetFloatv(GL_LINE_WIDTH, &width);
		// Read before forwarding, while render still holds its drawing state.
		lines.push_back({width, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, rendertest::getInt(GL_CURRENT_PROGRAM)});
		BulletDebugDrawer::drawLine(from, to, fromColor, toColor);
	}
};

// Whether any pixel of the square of half size 2 around (x, y) passes the test.
bool pixelNear(int x, int y, const std::function<bool(const Pixel&)>& test) {
	// The 5 x 5 window allows for rasterised lines landing up to two pixels off; for example (88,
	// 128) checks x 86 to 90 and y 126 to 130.
	for (int dy = -2; dy <= 2; ++dy) {
		for (int dx = -2; dx <= 2; ++dx) {
			if (test(readPixel(x + dx, y + dy))) {
				return true;
			}
		}
	}
	return false;
}

bool colourNear(int x, int y, const Pixel& colour) {
	return pixelNear(x, y, [&](const Pixel& p) { return p == colour; });
}

// Every pixel of the window is black.
bool allBlack() {
	// Four bytes per pixel for RGBA; alpha is read but never compared.
	std::vector<unsigned char> pixels(GLEnvironment::width * GLEnvironment::height * 4);
	// Pack alignment 1 keeps the row layout exactly width x 4 bytes, matching the buffer size.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, GLEnvironment::width, GLEnvironment::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	for (size_t i = 0; i < pixels.size(); i += 4) {
		if (pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0) {
			return false;
		}
	}
	return true;
}

class BulletDebugDrawerGLTest : public testing::Test {
protected:
	BulletWorld world{glm::vec3(0.f, -9.8f, 0.f)};
	RecordingDrawer* drawer = nullptr;
	// Owned here: the bodies point at them, but the world does not delete shapes (BulletWorldTest
	// checks this).
	std::vector<std::unique_ptr<btCollisionShape>> shapes;
	MatrixStack stack;
	RenderOptions options;

	void SetUp() override {
		// Deleted in TearDown only after the world lets go of it, so the world never holds a
		// deleted drawer.
		drawer = new RecordingDrawer(world.world);
		world.world->setDebugDrawer(drawer);
		// World units are window pixels, as in a UI layer.
		stack.setCamera(glm::mat4(1.f),
		                glm::ortho(0.f, float(GLEnvironment::width), 0.f, float(GLEnvironment::height), -100.f, 100.f));
		glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		// Blending off, so line pixels come out in the exact colours that colourNear compares.
		glDisable(GL_BLEND);
		glClearColor(0.f, 0.f, 0.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	}
	void TearDown() override {
		world.world->setDebugDrawer(nullptr);
		// Unloading first releases the drawer's shader while the GL context is still there.
		drawer->unload();
		delete drawer;
		glUseProgram(0);
		glLineWidth(1.f);
		expectNoGLError("test end");
	}

	// A static box centred at (x, y), forced into an activation state (a static body sleeps).
	btRigidBody* addBox(float x, float y, btVector3 halfExtents, int activationState) {
		shapes.emplace_back(new btBoxShape(halfExtents));
		btTransform start;
		start.setIdentity();
		start.setOrigin(btVector3(x, y, 0.f));
		// Mass 0 makes the body static. Body and motion state are left to the world, which deletes
		// registered bodies and their motion states when it goes.
		auto* body = new btRigidBody(0.f, new btDefaultMotionState(start), shapes.back().get());
		world.world->addRigidBody(body);
		// A static body already sleeps, so that state needs no forcing.
		if (activationState != ISLAND_SLEEPING) {
			body->forceActivationState(activationState);
		}
		return body;
	}

	// Renders with an empty debug mode, which binds the shader and its matrices for direct calls.
	void bind() {
		drawer->setDebugMode(0);
		drawer->render(&stack, &options);
	}
};

TEST_F(BulletDebugDrawerGLTest, WireframesComeOutInBulletsColours) {
	// Bullet draws a body that may never sleep in red and a sleeping one in green.
	addBox(128.f, 128.f, btVector3(40.f, 20.f, 20.f), DISABLE_DEACTIVATION);
	// Half extents 20 x 10 around (60, 40) put the left edge at x 40 and the bottom edge at y 30.
	addBox(60.f, 40.f, btVector3(20.f, 10.f, 10.f), ISLAND_SLEEPING);
	drawer->setDebugMode(0x4001);
	drawer->render(&stack, &options);

	EXPECT_TRUE(colourNear(88, 128, red)) << readPixel(88, 128);
	EXPECT_TRUE(colourNear(168, 128, red)) << readPixel(168, 128);
	EXPECT_TRUE(colourNear(128, 148, red)) << readPixel(128, 148);
	EXPECT_TRUE(colourNear(128, 108, red)) << readPixel(128, 108);
	EXPECT_TRUE(colourNear(40, 40, green)) << readPixel(40, 40);
	EXPECT_TRUE(colourNear(60, 30, green)) << readPixel(60, 30);
	// Outlines only.
	EXPECT_EQ(readPixel(128, 128), black);
	EXPECT_EQ(readPixel(200, 128), black);
	EXPECT_FALSE(drawer->lines.empty());
}

TEST_F(BulletDebugDrawerGLTest, ModeZeroBindsTheShaderAndDrawsNothing) {
	addBox(128.f, 128.f, btVector3(40.f, 20.f, 20.f), DISABLE_DEACTIVATION);
	glUseProgram(0);
	bind();
	// Mode 0 still leaves the drawer's program current, which the direct draw tests below rely on.
	EXPECT_EQ(rendertest::getInt(GL_CURRENT_PROGRAM), drawer->shader->programId);
	EXPECT_EQ(options.shader, drawer->shader);
	EXPECT_TRUE(drawer->lines.empty());
	EXPECT_TRUE(allBlack());
}

TEST_F(BulletDebugDrawerGLTest, AWorldWithoutBodiesDrawsNothing) {
	drawer->setDebugMode(0x4001);
	drawer->render(&stack, &options);
	EXPECT_TRUE(drawer->lines.empty());
	EXPECT_TRUE(allBlack());
}

TEST_F(BulletDebugDrawerGLTest, AnInvisibleDrawerDoesNothing) {
	addBox(128.f, 128.f, btVector3(40.f, 20.f, 20.f), DISABLE_DEACTIVATION);
	drawer->setDebugMode(0x4001);
	drawer->setVisible(false);
	glUseProgram(0);
	drawer->render(&stack, &options);
	// Neither the program nor options.shader is touched.
	EXPECT_EQ(rendertest::getInt(GL_CURRENT_PROGRAM), 0);
	EXPECT_EQ(options.shader, nullptr);
	EXPECT_TRUE(drawer->lines.empty());
	EXPECT_TRUE(allBlack());
}

TEST_F(BulletDebugDrawerGLTest, LinesAreWideAndUndepthTestedWhileDrawingAndTheStateComesBackAfter) {
	addBox(128.f, 128.f, btVector3(40.f, 20.f, 20.f), DISABLE_DEACTIVATION);
	drawer->setDebugMode(0x4001);
	struct Case {
		bool depthTest;
		float width;
	} cases[] = {{true, 3.f}, {false, 1.f}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.depthTest);
		c.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
		glLineWidth(c.width);
		drawer->lines.clear();
		drawer->render(&stack, &options);
		ASSERT_FALSE(drawer->lines.empty());
		for (const RecordingDrawer::Line& line : drawer->lines) {
			// While Bullet draws, lines are 2.5 wide with the depth test off, whatever the caller
			// had.
			EXPECT_FLOAT_EQ(line.width, 2.5f);
			EXPECT_FALSE(line.depthTest);
			EXPECT_EQ(line.program, drawer->shader->programId);
		}
		GLfloat width = 0.f;
		glGetFloatv(GL_LINE_WIDTH, &width);
		EXPECT_FLOAT_EQ(width, c.width);
		EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, c.depthTest);
	}
	// Leaves depth testing off for the tests that follow.
	glDisable(GL_DEPTH_TEST);
}

TEST_F(BulletDebugDrawerGLTest, LinesAndContactPointsTakeTheirColoursPerVertex) {
	bind();
	drawer->drawLine(btVector3(10.f, 200.f, 0.f), btVector3(246.f, 200.f, 0.f), btVector3(1.f, 0.f, 0.f),
	                 btVector3(0.f, 0.f, 1.f));
	drawer->drawLine(btVector3(10.f, 180.f, 0.f), btVector3(246.f, 180.f, 0.f), btVector3(0.f, 1.f, 0.f));
	drawer->drawContactPoint(btVector3(128.f, 60.f, 0.f), btVector3(0.f, 40.f, 0.f), 0.5f, 3, btVector3(1.f, 1.f, 0.f));

	// The two-coloured line blends from one end to the other.
	EXPECT_TRUE(pixelNear(12, 200, [](const Pixel& p) { return p.r > 240 && p.g == 0 && p.b < 15; }));
	EXPECT_TRUE(pixelNear(128, 200, [](const Pixel& p) { return p.r > 100 && p.b > 100; }));
	EXPECT_TRUE(pixelNear(244, 200, [](const Pixel& p) { return p.r < 15 && p.g == 0 && p.b > 240; }));
	EXPECT_TRUE(colourNear(128, 180, green)) << readPixel(128, 180);
	// Yellow at y 80 and black at y 110 and 50 match a segment from the point at y 60 up to 60 +
	// 40 x 0.5 = 80.
	EXPECT_TRUE(colourNear(128, 80, yellow)) << readPixel(128, 80);
	EXPECT_EQ(readPixel(128, 110), black);
	EXPECT_EQ(readPixel(128, 50), black);
}

TEST_F(BulletDebugDrawerGLTest, ASphereIsDrawnWholeAroundItsCentre) {
	bind();
	// Seen along z, five steps around make a pentagon: at least 24 wide from the centre, at most 30.
	drawer->drawSphere(btVector3(180.f, 170.f, 0.f), 30.f, btVector3(0.f, 0.f, 1.f));
	// Offsets of 20 lie inside the pentagon's 24 minimum; 36 lies beyond its 30 maximum.
	for (const auto& at : {std::pair<int, int>{180, 170}, {200, 170}, {160, 170}, {180, 190}, {180, 150}}) {
		EXPECT_EQ(readPixel(at.first, at.second), blue) << at.first << ", " << at.second;
	}
	for (const auto& at : {std::pair<int, int>{216, 170}, {180, 206}, {128, 128}, {1, 1}}) {
		EXPECT_EQ(readPixel(at.first, at.second), black) << at.first << ", " << at.second;
	}
}

TEST_F(BulletDebugDrawerGLTest, TrianglesCarryTheirUnitNormalAndADegenerateOneAZeroNormal) {
	struct Case {
		const char* name;
		btVector3 a, b, c;
		btVector3 normal;
		bool filled;
	} cases[] = {
	    {"counter-clockwise", {20.f, 20.f, 0.f}, {100.f, 20.f, 0.f}, {20.f, 100.f, 0.f}, {0.f, 0.f, 1.f}, true},
	    {"clockwise", {20.f, 20.f, 0.f}, {20.f, 100.f, 0.f}, {100.f, 20.f, 0.f}, {0.f, 0.f, -1.f}, true},
	    {"on one line", {20.f, 20.f, 0.f}, {60.f, 60.f, 0.f}, {100.f, 100.f, 0.f}, {0.f, 0.f, 0.f}, false},
	    {"one point", {40.f, 40.f, 0.f}, {40.f, 40.f, 0.f}, {40.f, 40.f, 0.f}, {0.f, 0.f, 0.f}, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		glClear(GL_COLOR_BUFFER_BIT);
		bind();
		// A non-zero starting normal, so the test shows that drawTriangle sets the normal,
		// including to zero for a degenerate triangle.
		glNormal3f(0.3f, 0.3f, 0.3f);
		drawer->drawTriangle(c.a, c.b, c.c, btVector3(0.f, 1.f, 0.f), 1.f);
		GLfloat normal[4] = {};
		glGetFloatv(GL_CURRENT_NORMAL, normal);
		for (int axis = 0; axis < 3; ++axis) {
			// A NaN would come from normalising the zero-length cross product of a degenerate
			// triangle.
			EXPECT_FALSE(std::isnan(normal[axis])) << "axis " << axis;
			EXPECT_FLOAT_EQ(normal[axis], c.normal[axis]) << "axis " << axis;
		}
		// (40, 40) lies inside both real triangles, since 40 + 40 < 120; the degenerate ones cover
		// no area, so the pixel stays black.
		EXPECT_EQ(readPixel(40, 40), c.filled ? green : black);
	}
}

TEST_F(BulletDebugDrawerGLTest, BulletsWarningsGoToTheStandardOutput) {
	testing::internal::CaptureStdout();
	drawer->reportErrorWarning("overflow in AABB, object removed from simulation");
	// Flushed before capture ends so that output still held in stdout's buffer is counted.
	std::fflush(stdout);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "overflow in AABB, object removed from simulation\n");
}

TEST_F(BulletDebugDrawerGLTest, TheShaderIsTheDrawersOwnAndFollowsItsLoads) {
	ComponentShaderBase* shader = drawer->shader;
	EXPECT_EQ(shader->name, "Bullet Debug Drawer shader");
	// Only the drawer holds a reference.
	EXPECT_EQ(shader->referenceCount, 1);
	EXPECT_TRUE(shader->loaded);
	// A new drawer starts in mode 0.
	EXPECT_EQ(drawer->getDebugMode(), 0);

	drawer->unload();
	EXPECT_FALSE(shader->loaded);
	EXPECT_FALSE(drawer->loaded);
	drawer->load();
	EXPECT_TRUE(shader->loaded);
	EXPECT_TRUE(drawer->loaded);
	addBox(128.f, 128.f, btVector3(40.f, 20.f, 20.f), DISABLE_DEACTIVATION);
	drawer->setDebugMode(1);
	drawer->render(&stack, &options);
	EXPECT_TRUE(colourNear(88, 128, red)) << readPixel(88, 128);

	// Released with the drawer: nobody else counted it.
	drawer->unload();
	// Detached before deletion so the world holds no deleted drawer.
	world.world->setDebugDrawer(nullptr);
	delete drawer;
	drawer = nullptr;
	// The shader is no longer live once its single holder is gone.
	EXPECT_EQ(std::find(Shader::liveShaders.begin(), Shader::liveShaders.end(), shader), Shader::liveShaders.end());
	// A fresh drawer for TearDown to unload and delete.
	drawer = new RecordingDrawer(world.world);
}

} // namespace
