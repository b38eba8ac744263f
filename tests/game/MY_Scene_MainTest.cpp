// The playing scene with controlled input and a tick record the test drives: its tree, the
// 64 x 64 picture shown as the window's centred square, the wheel, the drag, the orbit, the grass
// with its timeout, the camera's aim and the can, the cursor, the surface shader's clock, and a
// mesh asset without a mesh.

#include "GameFixture.h"

#include "MY_Scene_Main.h"

#include "audio/OpenAL_Sound.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/Scenario.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Timeout.h"
#include "render/DirectionalLight.h"
#include "render/MeshEntity.h"
#include "render/MousePerspectiveCamera.h"
#include "render/PerspectiveCamera.h"
#include "render/RenderSurface.h"
#include "render/StandardFrameBuffer.h"
#include "render/Texture.h"
#include "render/TriMesh.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentDiffuse.h"
#include "shader/ShaderComponentHsv.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"
#include "shader/ShaderComponentUvOffset.h"
#include "support/GLEnvironment.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using gamefixture::GameTest;

namespace {

// The point the orbiting camera is expected to aim at; the aim test compares the camera's look-at
// spot and its view of this point with it.
const glm::vec3 centre(0.f, 1.5f, 0.f);

// The node a wrapper Transform holds.
template <typename T> T* wrapped(NodeChild* wrapper) {
	// Anything that is not a Transform casts to null, and so does a wrapper with no children, so a
	// wrong tree shape fails the caller's ASSERT_NE instead of crashing.
	auto* transform = dynamic_cast<Transform*>(wrapper);
	if (transform == nullptr || transform->children.empty()) {
		return nullptr;
	}
	// Only the first child is looked at; a wrapper that holds the node at a later position also
	// gives null.
	return dynamic_cast<T*>(transform->children.front());
}

// Each axis is checked on its own, so a failure names the component that is off.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
	EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::string readText(const std::string& path) {
	// Binary mode reads the file byte for byte, so the shader text can be written back unchanged
	// after the test replaces it.
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds a game and one playing scene, and lets a test set the orbit state exactly and tick until
// something happens.
class PlayingSceneTest : public GameTest {
protected:
	// Null until play() runs; place() and ticksUntil() dereference it, so each test calls play()
	// before them.
	MY_Scene_Main* scene = nullptr;

	// The playing scene of a new game under "main", after its first tick.
	MY_Scene_Main& play() {
		startGame();
		scene = new MY_Scene_Main(game.get());
		// Registered under "main", the key under which the game holds its playing scene.
		game->scenes["main"] = scene;
		// One tick first, so each test starts after the scene's first update, which is the one
		// that sizes the UI layer.
		tick(*scene);
		return *scene;
	}

	// The scene's state for the next tick, as exact values.
	void place(float distance, float height, float angularSpeed) {
		// Current and target values are set equal, so the easing towards the target moves nothing:
		// place(5, 7, 0) keeps the height at exactly 7 over the next tick.
		scene->distance = scene->distanceTarget = distance;
		scene->height = scene->heightTarget = height;
		// Zero stops the orbit; without the mouse button held, the speed is not changed by the
		// tick.
		scene->angularSpeed = angularSpeed;
	}

	// Ticks until the condition holds (at most limit ticks); the number of ticks taken.
	int ticksUntil(const std::function<bool()>& condition, int limit) {
		// The condition is checked after each tick, counting from 1, so a condition already true
		// still costs one tick; -1 means it did not hold within the limit.
		for (int i = 1; i <= limit; i++) {
			tick(*scene);
			if (condition()) {
				return i;
			}
		}
		return -1;
	}
};

} // namespace

TEST_F(PlayingSceneTest, ConstructionBuildsTheDioramaBelowTheOrbitingCamera) {
	startGame();
	// Disabled before construction, so the check below shows the constructor itself brings back
	// the normal cursor.
	vesk::cursorMode = GLFW_CURSOR_DISABLED;
	MY_Scene_Main main(game.get());
	EXPECT_EQ(vesk::cursorMode, GLFW_CURSOR_NORMAL);
	EXPECT_EQ(cursorMode(), GLFW_CURSOR_NORMAL);

	EXPECT_EQ(main.distanceTarget, 5.f);
	EXPECT_EQ(main.distance, 5.f);
	EXPECT_EQ(main.angle, 0.f);
	EXPECT_EQ(main.angularSpeed, 1.f);
	EXPECT_EQ(main.height, 3.f);
	EXPECT_EQ(main.heightTarget, 3.f);
	EXPECT_TRUE(main.grassDecays);

	EXPECT_EQ(main.cameras, (std::vector<Camera*>{static_cast<Camera*>(main.debugCamera), main.camera}));
	EXPECT_EQ(main.activeCamera, main.camera);

	// Debug camera, camera, light, four meshes, the timeout: in this order.
	const std::vector<NodeChild*>& children = main.childTransform->children;
	// Eight, not nine: the fifth mesh, the can, hangs under the camera's own child transform, not
	// under the scene's.
	ASSERT_EQ(children.size(), 8u);
	EXPECT_EQ(wrapped<MousePerspectiveCamera>(children[0]), main.debugCamera);
	EXPECT_EQ(wrapped<PerspectiveCamera>(children[1]), main.camera);
	auto* light = wrapped<DirectionalLight>(children[2]);
	ASSERT_NE(light, nullptr);
	EXPECT_EQ(main.lights, std::vector<Light*>{light});
	EXPECT_EQ(light->intensities, glm::vec3(1.f));
	EXPECT_EQ(light->ambientCoefficient, 0.99999f);
	EXPECT_EQ(light->firstParent()->translationVector, glm::vec3(1.f));
	// The timeout is a direct child, not held by a wrapper Transform.
	EXPECT_EQ(children[7], static_cast<NodeChild*>(main.timeout));
	EXPECT_EQ(main.timeout->targetSeconds, 1.5);
	// Inactive at the start; it is the ticks above the watering height that start it.
	EXPECT_FALSE(main.timeout->active);

	const struct {
		const char* id;
		MeshEntity* entity;
		Shader* shader;
	} meshes[] = {
	    {"CLOUDS", wrapped<MeshEntity>(children[3]), main.baseShader},
	    {"ENVIRONMENT", wrapped<MeshEntity>(children[4]), main.baseShader},
	    {"POT", wrapped<MeshEntity>(children[5]), main.baseShader},
	    {"GRASS", wrapped<MeshEntity>(children[6]), main.grassShader},
	    {"CAN", wrapped<MeshEntity>(main.camera->childTransform->children.back()), main.baseShader},
	};
	// Each entity shows the first mesh of its asset, carries that asset's texture as its last
	// texture, and uses nearest filtering both ways.
	for (const auto& mesh : meshes) {
		SCOPED_TRACE(mesh.id);
		ASSERT_NE(mesh.entity, nullptr);
		EXPECT_EQ(mesh.entity->mesh, MY_ResourceManager::scenario->getMesh(mesh.id)->meshes.front());
		EXPECT_EQ(mesh.entity->shader, mesh.shader);
		ASSERT_FALSE(mesh.entity->mesh->textures.empty());
		EXPECT_EQ(mesh.entity->mesh->textures.back(), MY_ResourceManager::scenario->getTexture(mesh.id)->texture);
		EXPECT_EQ(mesh.entity->mesh->scaleModeMin, static_cast<GLenum>(GL_NEAREST));
		EXPECT_EQ(mesh.entity->mesh->scaleModeMag, static_cast<GLenum>(GL_NEAREST));
	}
	// Entries 3 and 4 are the grass and the can, the two meshes the scene keeps pointers to.
	EXPECT_EQ(meshes[3].entity, main.grass);
	EXPECT_EQ(meshes[4].entity, main.can);

	ComponentShaderBase* grass = main.grassShader;
	EXPECT_EQ(grass->name, "grass shader");
	EXPECT_EQ(grass->referenceCount, 2) << "the scene and the grass";
	ASSERT_EQ(grass->components.size(), 5u);
	EXPECT_NE(dynamic_cast<ShaderComponentMVP*>(grass->components[0]), nullptr);
	ASSERT_NE(dynamic_cast<ShaderComponentDiffuse*>(grass->components[1]), nullptr);
	EXPECT_FALSE(dynamic_cast<ShaderComponentDiffuse*>(grass->components[1])->doubleSided);
	ASSERT_NE(dynamic_cast<ShaderComponentTexture*>(grass->components[2]), nullptr);
	EXPECT_EQ(dynamic_cast<ShaderComponentTexture*>(grass->components[2])->alphaDiscardThreshold, -1.f);
	EXPECT_EQ(grass->components[3], main.grassUvOffset);
	EXPECT_EQ(grass->components[4], main.grassHsv);
	EXPECT_EQ(main.grassHsv->hue, 0.f);
	EXPECT_EQ(main.grassHsv->saturation, 1.f);
	EXPECT_EQ(main.grassHsv->value, 1.f);

	EXPECT_EQ(main.surface->scaleModeMin, static_cast<GLenum>(GL_NEAREST));
	EXPECT_EQ(main.surface->scaleModeMag, static_cast<GLenum>(GL_NEAREST));
	EXPECT_EQ(main.surface->referenceCount, 1);
	EXPECT_EQ(main.surfaceShader->referenceCount, 2) << "the scene and the surface";
	EXPECT_EQ(main.frameBuffer->referenceCount, 1);
	EXPECT_EQ(log.count(Log::Level::Warning), 0u);
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
}

TEST_F(PlayingSceneTest, SquareViewportIsTheLargestCentredSquare) {
	const struct {
		int width, height;
		int viewport[4];
	} cases[] = {
	    {800, 600, {100, 0, 600, 600}}, {600, 800, {0, 100, 600, 600}}, {801, 600, {100, 0, 600, 600}},
	    {600, 801, {0, 100, 600, 600}}, {300, 300, {0, 0, 300, 300}},   {1, 2, {0, 0, 1, 1}},
	};
	// Side is the smaller dimension and the offset is half the difference, rounded down: 801 x 600
	// gives side 600 and x = 201 / 2 = 100; 1 x 2 gives side 1 and y = 0.
	for (const auto& c : cases) {
		int viewport[4];
		MY_Scene_Main::squareViewport(c.width, c.height, viewport);
		EXPECT_EQ(std::vector<int>(viewport, viewport + 4), std::vector<int>(c.viewport, c.viewport + 4))
		    << c.width << " x " << c.height;
	}
}

// Drawn into a window that is not square: the 64 x 64 picture, without the clear colour, fills
// the centred square texel by texel; the window beside it keeps what it had.
TEST_F(PlayingSceneTest, RenderShowsTheSixtyFourPixelPictureAsTheCentredSquare) {
	MY_Scene_Main& main = play();
	setWindowSize(160, 100);
	// Before the first render the frame buffer still has the window's size; the render shrinks it
	// to 64 x 64.
	ASSERT_NE(main.frameBuffer->width, 64u) << "made at the window's size";
	GLuint firstId = 0;
	for (int frame = 0; frame < 2; frame++) {
		// The whole window is cleared to green first, so pixels outside the square can be told
		// apart from what the scene draws.
		glViewport(0, 0, 160, 100);
		glClearColor(0.f, 0.5f, 0.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT);
		MatrixStack stack;
		RenderOptions options;
		main.render(&stack, &options);
		EXPECT_EQ(main.frameBuffer->width, 64u);
		EXPECT_EQ(main.frameBuffer->height, 64u);
		// 160 x 100 gives a side of 100 and x = (160 - 100) / 2 = 30.
		EXPECT_EQ(options.viewPortX, 30);
		EXPECT_EQ(options.viewPortY, 0);
		EXPECT_EQ(options.viewPortWidth, 100);
		EXPECT_EQ(options.viewPortHeight, 100);
		// The clear colour has alpha 0, so any texel the scene never covers keeps alpha 0, and the
		// count below finds it.
		EXPECT_EQ(options.clearColour, glm::vec4(1.f, 0.f, 1.f, 0.f));
		if (frame == 0) {
			firstId = main.frameBuffer->frameBufferId;
		} else {
			// The same frame buffer id on the second frame shows it is not resized or remade once
			// it is 64 x 64.
			EXPECT_EQ(main.frameBuffer->frameBufferId, firstId) << "resized once, on the first render";
		}
	}

	// The caller owns the returned buffer and releases it with std::free at the end.
	unsigned char* picture = main.frameBuffer->getPixelData(0);
	ASSERT_NE(picture, nullptr);
	int uncovered = 0;
	for (int i = 0; i < 64 * 64; i++) {
		// Four bytes per RGBA texel; index 3 is alpha.
		uncovered += picture[i * 4 + 3] != 255 ? 1 : 0;
	}
	EXPECT_EQ(uncovered, 0) << "texels left at the clear colour";

	std::vector<unsigned char> window(160 * 100 * 4);
	glReadBuffer(GL_BACK);
	// Pack alignment 1 keeps the rows tightly packed, 160 * 4 bytes each, which the pixel lambda's
	// indexing assumes.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, 160, 100, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
	auto pixel = [&](int x, int y) { return &window[(static_cast<size_t>(y) * 160 + x) * 4]; };
	for (int y : {0, 50, 99}) {
		// Columns 0 and 29 lie left of the square, which spans 30 to 129; columns 130 and 159 lie
		// right of it, so all should keep the green clear colour, 0.5 read back as about 128.
		for (int x : {0, 29, 130, 159}) {
			EXPECT_EQ(pixel(x, y)[0], 0) << x << ", " << y;
			EXPECT_NEAR(pixel(x, y)[1], 128, 1) << x << ", " << y;
		}
	}
	// Near the centre the surface shader's vignette changes nothing visible: the texel itself.
	for (int texel : {31, 32}) {
		// The centre of a texel mapped to window pixels: texel 31 gives 31.5 * 100 / 64 = 49.2, so
		// pixel (79, 49); texel 32 gives 50.8, so pixel (80, 50).
		const int x = 30 + static_cast<int>((texel + 0.5) * 100 / 64);
		const int y = static_cast<int>((texel + 0.5) * 100 / 64);
		const unsigned char* shown = pixel(x, y);
		// The picture is 64 texels per row; the texel on the diagonal, row and column both equal
		// to texel.
		const unsigned char* drawn = &picture[(texel * 64 + texel) * 4];
		for (int k = 0; k < 3; k++) {
			EXPECT_NEAR(shown[k], drawn[k], 2) << "texel " << texel;
		}
	}
	std::free(picture);
	expectNoGLError();
}

TEST_F(PlayingSceneTest, WheelMovesTheZoomTargetWithinItsRangeAndTheDistanceEasesToIt) {
	MY_Scene_Main& main = play();
	const struct {
		double wheel;
		float target, distance; // before the tick
		float targetAfter, distanceAfter;
	} cases[] = {
	    {+1, 5, 5, 4, 4.95f},
	    {-1, 5, 5, 6, 5.05f},
	    {+10, 5, 5, 3, 4.9f},
	    {-10, 5, 5, 10, 5.25f},
	    {+1, 3, 3, 3, 3},
	    {-1, 10, 10, 10, 10},
	    {0, 3, 8, 3, 7.75f},
	    // The distance is kept within 1 to 10 as well.
	    {0, 10, 0.5f, 10, 1},
	};
	// The target moves one unit per wheel step the other way and is kept within 3 to 10; the
	// distance then eases 5 percent of the way: +10 from 5 gives target 3 and distance 5 + (3 - 5)
	// * 0.05 = 4.9; in the last case 0.5 would ease to 0.975 and is raised to 1.
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << "wheel " << c.wheel << " from " << c.target);
		main.distanceTarget = c.target;
		main.distance = c.distance;
		mouse.scrollDelta = c.wheel;
		tick(main);
		EXPECT_FLOAT_EQ(main.distanceTarget, c.targetAfter);
		EXPECT_FLOAT_EQ(main.distance, c.distanceAfter);
	}
}

TEST_F(PlayingSceneTest, DraggingSetsTheOrbitSpeedAndTheHeightTarget) {
	MY_Scene_Main& main = play();
	place(5, 3, 1);
	const int left = GLFW_MOUSE_BUTTON_LEFT;
	const struct {
		const char* name;
		bool press, release;
		double rawX, rawY;
		float speed, heightTarget;
		int cursor;
	} steps[] = {
	    {"pressed: the reference is taken, nothing moves", true, false, 100, 200, 1, 3, GLFW_CURSOR_DISABLED},
	    {"10 px right and up: faster, lower", false, false, 110, 210, 1.9f, 2.75f, GLFW_CURSOR_DISABLED},
	    {"held still: the speed sinks by a tenth", false, false, 110, 210, 1.71f, 2.75f, GLFW_CURSOR_DISABLED},
	    {"10 px down: higher", false, false, 110, 200, 1.539f, 3, GLFW_CURSOR_DISABLED},
	    {"20 px left: the orbit reverses", false, false, 90, 200, -0.6149f, 3, GLFW_CURSOR_DISABLED},
	    {"released: the speed stays", false, true, 500, 500, -0.6149f, 3, GLFW_CURSOR_NORMAL},
	    {"moving without the button changes nothing", false, false, 900, 900, -0.6149f, 3, GLFW_CURSOR_NORMAL},
	    {"pressed again far away", true, false, 0, 0, -0.6149f, 3, GLFW_CURSOR_DISABLED},
	    {"huge motion: both within their ranges", false, false, 10000, -10000, 64, 10, GLFW_CURSOR_DISABLED},
	    {"huge motion back", false, false, -10000, 10000, -64, 1, GLFW_CURSOR_DISABLED},
	};
	// Speed is 0.9 of itself plus a tenth of the horizontal motion, kept within -64 to 64: 1 * 0.9
	// + 10 * 0.1 = 1.9, then 1.71, 1.539, then 1.539 * 0.9 - 2 = -0.6149. The height target moves
	// 0.025 per pixel against the vertical motion, kept within 1 to 10.
	for (const auto& step : steps) {
		SCOPED_TRACE(step.name);
		if (step.press) {
			mouse.mouseDownListener(left);
		}
		if (step.release) {
			mouse.mouseUpListener(left);
		}
		// The raw position stands for the mouse for this tick; a press takes it as the reference,
		// so the jump from 900 to 0 in the "pressed again" step moves nothing.
		mouse.lastRawX = step.rawX;
		mouse.lastRawY = step.rawY;
		const float height = main.height;
		const float angle = main.angle;
		tick(main);
		EXPECT_NEAR(main.angularSpeed, step.speed, 1e-4f);
		EXPECT_FLOAT_EQ(main.heightTarget, step.heightTarget);
		// Height eases a tenth of the way to the target each tick, and the angle grows by 0.005
		// times the new speed.
		EXPECT_FLOAT_EQ(main.height, height + (step.heightTarget - height) * 0.1f);
		EXPECT_NEAR(main.angle, angle + 0.005f * main.angularSpeed, 1e-6f);
		EXPECT_EQ(vesk::cursorMode, step.cursor);
		EXPECT_EQ(cursorMode(), step.cursor);
	}
	// The button is released and ticked, so no drag is left in progress when the test ends.
	mouse.mouseUpListener(left);
	tick(main);
}

TEST_F(PlayingSceneTest, OrbitPlacesTheCameraAndItsAngleStaysWithinHalfATurn) {
	MY_Scene_Main& main = play();
	place(4, 2, 64);
	double unbounded = main.angle;
	for (int i = 1; i <= 200; i++) {
		// Late ticks turn by less.
		step.deltaTimeCorrection = i % 2 ? 1.0 : 0.5;
		tick(main);
		unbounded += step.deltaTimeCorrection * 0.005 * 64;
		// The stored angle is wrapped into half a turn either way; comparing sine and cosine shows
		// it still equals the unbounded angle modulo a full turn.
		ASSERT_LE(std::abs(main.angle), 3.1415927f) << "tick " << i;
		EXPECT_NEAR(std::sin(main.angle), std::sin(unbounded), 1e-4);
		EXPECT_NEAR(std::cos(main.angle), std::cos(unbounded), 1e-4);
		// The camera's wrapper sits on a circle of radius distance at the given height: (4 sin a,
		// 2, 4 cos a).
		expectNear(main.camera->firstParent()->translationVector,
		           glm::vec3(4 * std::sin(main.angle), 2, 4 * std::cos(main.angle)));
	}
	EXPECT_GT(unbounded, 40) << "many turns";
}

TEST_F(PlayingSceneTest, CameraAimsAtTheCentreAndTheCanHangsBesideItAfterTheTreeUpdate) {
	MY_Scene_Main& main = play();
	// A speed of 20 turns the camera by 0.1 per tick, so its position changes every tick.
	place(7, 4, 20);
	for (bool debugCamera : {false, true}) {
		SCOPED_TRACE(debugCamera ? "debug camera active" : "orbit camera active");
		if (debugCamera) {
			// Key 1 makes the debug camera active; the orbit camera is still moved and aimed,
			// which the checks below show.
			keyboard.keyDownListener(GLFW_KEY_1);
		}
		const glm::vec3 wrapperBefore = main.camera->firstParent()->translationVector;
		tick(main);
		keyboard.pressed.clear();
		EXPECT_EQ(main.activeCamera == static_cast<Camera*>(main.debugCamera), debugCamera);
		const glm::vec3 position = main.camera->firstParent()->translationVector;
		EXPECT_NE(position, wrapperBefore) << "the orbit goes on";
		EXPECT_EQ(main.camera->lookAtSpot, centre);
		expectNear(main.camera->position, position);
		const glm::vec3 forward = centre - position;
		// Forward and right are compared unnormalised, as the difference to the centre itself and
		// its horizontal perpendicular.
		expectNear(main.camera->forwardVectorRotated, forward);
		expectNear(main.camera->rightVectorRotated, glm::vec3(-forward.z, 0.f, forward.x));
		// This tick's view looks at the centre.
		const glm::vec4 seen = main.camera->getViewMatrix() * glm::vec4(centre, 1.f);
		EXPECT_NEAR(seen.x, 0.f, 1e-4f);
		EXPECT_NEAR(seen.y, 0.f, 1e-4f);
		// The centre lands on the view axis with negative z, in front of the camera.
		EXPECT_LT(seen.z, 0.f);
		// With height 4 and target distance 7: sideways 0.5 * (1.2 - 0.4) = 0.4, forward (5.25 +
		// 4) * 0.025 = 0.23125 of the difference, and 1.5 down along the camera's up.
		const glm::vec3 can = glm::vec3(-forward.z, 0.f, forward.x) * (0.5f * (1.2f - 0.1f * main.height)) +
		                      forward * ((0.75f * main.distanceTarget + main.height) * 0.025f) -
		                      main.camera->upVectorRotated * 1.5f;
		expectNear(main.can->childTransform->translationVector, can, 1e-4f);
	}
}

TEST_F(PlayingSceneTest, GrassRisesAboveTheWateringHeightAndDriesOneAndAHalfSecondsAfter) {
	MY_Scene_Main& main = play();
	ShaderComponentUvOffset* offset = main.grassUvOffset;
	ShaderComponentHsv* hsv = main.grassHsv;
	// The hue's floor, 25 degrees below zero, as a fraction of a full turn.
	const float lowest = -25.f / 360.f;

	// From the start it dries: the hue sinks to its floor, the offset cannot sink below 0.
	EXPECT_TRUE(main.grassDecays);
	const int toFloor = ticksUntil([&] { return hsv->hue == lowest; }, 800);
	// 25 / 360 is about 0.0694, or 694.4 steps of 0.0001; the tolerance allows for float rounding
	// over that sum.
	EXPECT_NEAR(toFloor, 694, 3) << "25/360 at 0.0001 per tick, from the first tick on";
	for (int i = 0; i < 10; i++) {
		tick(main);
	}
	EXPECT_EQ(hsv->hue, lowest);
	EXPECT_EQ(offset->yOffset, 0.f);

	// Exactly at the watering height counts as below.
	place(5, 6.5f, 0);
	tick(main);
	EXPECT_EQ(main.height, 6.5f);
	EXPECT_TRUE(main.grassDecays);
	EXPECT_EQ(hsv->hue, lowest);

	// Above: the offset rises by 0.001, the hue eases back by a tenth of the way, per tick.
	place(5, 7, 0);
	float hue = lowest;
	for (int i = 1; i <= 3; i++) {
		tick(main);
		hue += (0.f - hue) * 0.1f;
		// The offset grows 0.001 per tick from 0, and the hue moves a tenth of the way towards 0.
		EXPECT_FLOAT_EQ(offset->yOffset, 0.001f * i);
		EXPECT_FLOAT_EQ(hsv->hue, hue);
		EXPECT_FALSE(main.grassDecays);
		EXPECT_TRUE(main.timeout->active);
		EXPECT_EQ(main.timeout->elapsedSeconds, step.deltaTime) << "restarted by every tick above, then updated";
	}
	// 3 + 510 ticks would take the offset to 0.513; it stops at 0.5. The hue, at 0.9 per tick, is
	// by then within 1e-6 of 0.
	for (int i = 0; i < 510; i++) {
		tick(main);
	}
	EXPECT_EQ(offset->yOffset, 0.5f) << "bounded";
	EXPECT_NEAR(hsv->hue, 0.f, 1e-6f);

	// Below again: 1.5 s of waiting (90 ticks of 1/60 s), then the listener, then the drying.
	place(5, 3, 0);
	const int waited = ticksUntil([&] { return main.grassDecays; }, 200);
	// 1.5 s is 90 ticks of 1/60 s; one more tick for the queued event to reach the listener, with
	// a little room for rounding of the elapsed time.
	EXPECT_GE(waited, 91);
	EXPECT_LE(waited, 93);
	EXPECT_EQ(offset->yOffset, 0.5f) << "the listener runs in the tree update, after the grass";
	tick(main);
	EXPECT_FLOAT_EQ(offset->yOffset, 0.5f - 0.0001f);
	EXPECT_NEAR(hsv->hue, -0.0001f, 1e-6f);
}

// The timeout's "complete" reaches its listener one tick after it is queued; a tick above the
// watering height in between restarts the waiting, and the stale event must not end it.
TEST_F(PlayingSceneTest, ACompletionQueuedBeforeARestartDoesNotEndTheWaiting) {
	MY_Scene_Main& main = play();
	place(5, 7, 0);
	// One tick above starts the timeout; the later ticks below only run it.
	tick(main);
	place(5, 3, 0);
	ASSERT_GT(ticksUntil([&] { return main.timeout->isComplete; }, 200), 0);
	// Complete, but grassDecays waits for the tick that delivers the event.
	ASSERT_FALSE(main.grassDecays) << "the event waits for the next tick";

	place(5, 7, 0);
	// This tick above restarts the timeout while the old completion is still queued.
	tick(main);
	EXPECT_FALSE(main.grassDecays);
	place(5, 3, 0);
	const float offset = main.grassUvOffset->yOffset;
	// 60 ticks are one second, less than the 1.5 s of a fresh wait.
	for (int i = 0; i < 60; i++) {
		tick(main);
	}
	EXPECT_FALSE(main.grassDecays) << "a full 1.5 s from the last tick above";
	EXPECT_EQ(main.grassUvOffset->yOffset, offset);
	// Within another 60 ticks, two seconds in all, the restarted wait ends and the drying starts.
	EXPECT_GT(ticksUntil([&] { return main.grassDecays; }, 60), 0);
}

TEST_F(PlayingSceneTest, CursorComesBackOnAReleaseAndWhenEscapeLeavesInADrag) {
	MY_Scene_Main& main = play();
	// A press made before this scene was current: only the release arrives here.
	mouse.pressed[GLFW_MOUSE_BUTTON_LEFT] = GLFW_MOUSE_BUTTON_LEFT;
	tick(main);
	// Disabled by hand, so the release alone must bring the normal cursor back.
	MY_Scene_Base::setCursorMode(GLFW_CURSOR_DISABLED);
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	tick(main);
	EXPECT_EQ(vesk::cursorMode, GLFW_CURSOR_NORMAL);
	EXPECT_EQ(cursorMode(), GLFW_CURSOR_NORMAL);

	// Escape in the middle of a drag.
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	tick(main);
	ASSERT_EQ(cursorMode(), GLFW_CURSOR_DISABLED);
	keyboard.keyDownListener(GLFW_KEY_ESCAPE);
	main.update(nextStep());
	EXPECT_TRUE(game->switchingScene);
	EXPECT_EQ(game->newSceneKey, "menu");
	EXPECT_EQ(vesk::cursorMode, GLFW_CURSOR_NORMAL);
	EXPECT_EQ(cursorMode(), GLFW_CURSOR_NORMAL);
	// Keys and buttons are cleared so nothing stays held for the rest of the fixture.
	keyboard.pressed.clear();
	mouse.pressed.clear();
}

TEST_F(PlayingSceneTest, SurfaceShaderGetsTheStepTimeWhenItHasTheUniform) {
	const std::string fragmentPath = std::string(MY_Scene_Main::surfaceShaderBase) + ".frag";
	// The file on disk is kept, to be written back after both shader versions have been tried.
	const std::string committed = readText(fragmentPath);
	// A fragment shader that samples the picture but declares no "time" uniform.
	const std::string timeless =
	    "#version 150\nuniform sampler2D textureSampler;\nin vec2 fragUV;\nout vec4 outColor;\n"
	    "void main() { outColor = texture(textureSampler, fragUV); }\n";
	for (const std::string& fragment : {committed, timeless}) {
		const bool hasTime = fragment == committed;
		SCOPED_TRACE(hasTime ? "the committed shader" : "a shader without \"time\"");
		// The file is rewritten before play(), so the new scene compiles this version.
		std::ofstream(fragmentPath, std::ios::trunc) << fragment;
		MY_Scene_Main& main = play();
		// The checked value is one 1/60 s step later, 12.25 + 1/60, the time the tick hands to the
		// scene.
		step.time = 12.25;
		tick(main);
		const GLuint program = static_cast<GLuint>(main.surfaceShader->programId);
		const GLint location = glGetUniformLocation(program, "time");
		// glGetUniformLocation gives -1 for a uniform the linked program does not have.
		EXPECT_EQ(location != -1, hasTime);
		if (hasTime) {
			GLfloat value = 0;
			glGetUniformfv(program, location, &value);
			EXPECT_EQ(value, 12.25f + 1.f / 60);
		}
		EXPECT_EQ(log.count(Log::Level::Warning), 0u);
		EXPECT_EQ(log.count(Log::Level::Error), 0u);
		expectNoGLError();
		// Reset before the next round, so the next play() builds a new game and scene from the
		// other shader.
		game.reset();
	}
	std::ofstream(fragmentPath, std::ios::trunc) << committed;
}

// An OBJ file without any shape gives a mesh asset without a mesh: reported, and that object left
// out of the picture; the scene still plays.
TEST_F(PlayingSceneTest, AMeshAssetWithoutAMeshIsReportedAndLeftOut) {
	// A file with only a comment line has no shapes, so the loaded mesh asset holds no mesh.
	std::ofstream("assets/meshes/nothing.obj") << "# no shape at all\n";
	// The same assets as the game's scenario, save that CAN's mesh file is the empty one.
	std::ofstream("assets/no-can.json") << R"({"assets": [
		{ "id": "CAN", "type": "mesh", "src": "nothing.obj" },
		{ "id": "CAN", "type": "texture", "src": "can.png" },
		{ "id": "CLOUDS", "type": "mesh", "src": "clouds.obj" }, { "id": "CLOUDS", "type": "texture", "src": "clouds.png" },
		{ "id": "ENVIRONMENT", "type": "mesh", "src": "environment.obj" },
		{ "id": "ENVIRONMENT", "type": "texture", "src": "environment.png" },
		{ "id": "POT", "type": "mesh", "src": "pot.obj" }, { "id": "POT", "type": "texture", "src": "pot.png" },
		{ "id": "GRASS", "type": "mesh", "src": "grass.obj" }, { "id": "GRASS", "type": "texture", "src": "grass.png" },
		{ "id": "BGM", "type": "audio", "src": "bgm.ogg", "stream": true, "category": "music" },
		{ "id": "MENU", "type": "texture", "src": "menu.png" }
	]})";
	Scenario* const mainScenario = MY_ResourceManager::scenario;
	auto* variant = new Scenario("assets/no-can.json");
	variant->load();
	// The global scenario is swapped for the variant, since the game and its scenes take their
	// assets from it.
	MY_ResourceManager::scenario = variant;
	{
		// Cleared after the variant's load, so the errors compared come only from building the
		// game and the scene.
		log.clear();
		MY_Scene_Main& main = play();
		EXPECT_EQ(log.texts(Log::Level::Error),
		          std::vector<std::string>{
		              "Mesh \"CAN\" in \"assets/no-can.json\" has no mesh to show; it is left out of the scene."});
		// The can entity still exists, with an empty mesh, so the scene's pointer to it stays
		// usable.
		EXPECT_TRUE(main.can->mesh->vertices.empty());
		for (int i = 0; i < 3; i++) {
			tick(main);
		}
		MatrixStack stack;
		RenderOptions options;
		// Rendering with the empty mesh in the tree must raise no GL error.
		main.render(&stack, &options);
		expectNoGLError();
		game->music->stop();
		// The game goes before the main scenario comes back and the variant is deleted, so nothing
		// still uses the variant's assets when they are freed.
		game.reset();
	}
	MY_ResourceManager::scenario = mainScenario;
	delete variant;
}
