/*
 * Tests the cameras' geometry: how yaw, pitch and roll give the forward, right and up vectors, and
 * how the position comes from the holding transform. It checks how a perspective camera turns
 * toward its angles by a slerp fraction scaled by vesk::deltaTimeCorrection, and how the
 * orthographic box maps to pixels. It also checks that screenToWorld undoes worldToScreen, clamps
 * its input and stays finite for degenerate viewports, boxes and clip ranges. Each camera is
 * updated by hand with a null step.
 */
#include "app/Vesk.h"
#include "core/Transform.h"
#include "render/OrthographicCamera.h"
#include "render/PerspectiveCamera.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float pi = 3.14159265358979f;

float rad(float degrees) {
	return degrees * pi / 180.f;
}

void expectVecNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
	EXPECT_NEAR(actual.x, expected.x, tolerance) << glm::to_string(actual) << " vs " << glm::to_string(expected);
	EXPECT_NEAR(actual.y, expected.y, tolerance) << glm::to_string(actual) << " vs " << glm::to_string(expected);
	EXPECT_NEAR(actual.z, expected.z, tolerance) << glm::to_string(actual) << " vs " << glm::to_string(expected);
}

// value_ptr gives the sixteen floats in a row, so every entry is checked whatever the layout.
bool allFinite(const glm::mat4& m) {
	const float* f = glm::value_ptr(m);
	for (int i = 0; i < 16; ++i) {
		if (!std::isfinite(f[i]))
			return false;
	}
	return true;
}

bool allFinite(glm::vec3 v) {
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Sets the correction factor for one test and puts the old one back.
struct CorrectionScope {
	// The member initialiser runs before the constructor body, so the old factor is saved before
	// it is overwritten.
	double saved = vesk::deltaTimeCorrection;
	explicit CorrectionScope(double value) { vesk::deltaTimeCorrection = value; }
	~CorrectionScope() { vesk::deltaTimeCorrection = saved; }
};

// A camera that follows its angles at once, held by a root transform as scenes hold them.
struct HeldCamera {
	Transform root;
	PerspectiveCamera* camera = new PerspectiveCamera();
	Transform* holder;
	HeldCamera() {
		camera->interpolation = 1.f;
		// addChild returns the transform that now holds the camera; moving that transform moves
		// the camera's position on its next update.
		holder = root.addChild(camera, true);
	}
};

// Yaw angle (degrees) of a forward vector, measured as the camera measures it: 0 along +X,
// 90 along -Z.
float yawOf(glm::vec3 forward) {
	// For (0, 0, -1) this is atan2(1, 0) = 90; for (1, 0, 0) it is 0.
	return std::atan2(-forward.z, forward.x) * 180.f / pi;
}

} // namespace

TEST(Camera, VectorsFollowYawThenPitchThenRoll) {
	struct Case {
		float yaw, pitch, roll;
		glm::vec3 forward, right, up;
	};
	// With yaw t and pitch p, the forward vector is (cos p cos t, sin p, -cos p sin t). For yaw 90
	// and pitch 30 that gives forward (0, 0.5, -0.866), right (1, 0, 0) and up (0, 0.866, 0.5).
	auto fromAngles = [](float yawDeg, float pitchDeg) {
		float t = rad(yawDeg), p = rad(pitchDeg);
		return Case{yawDeg,
		            pitchDeg,
		            0.f,
		            {std::cos(p) * std::cos(t), std::sin(p), -std::cos(p) * std::sin(t)},
		            {std::sin(t), 0.f, std::cos(t)},
		            {-std::sin(p) * std::cos(t), std::cos(p), std::sin(p) * std::sin(t)}};
	};
	const Case cases[] = {
	    {0, 0, 0, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
	    {90, 0, 0, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
	    {-90, 0, 0, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
	    {0, 90, 0, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
	    // Roll turns up and right about the forward axis.
	    {0, 0, 90, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
	    // Pitch is applied about the right axis that yaw has already turned.
	    fromAngles(90, 30),
	    fromAngles(-135, -20),
	    fromAngles(30, 60),
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " pitch " << c.pitch << " roll " << c.roll);
		HeldCamera held;
		held.camera->yaw = c.yaw;
		held.camera->pitch = c.pitch;
		held.camera->roll = c.roll;
		held.camera->update(nullptr);
		expectVecNear(held.camera->forwardVectorRotated, c.forward);
		expectVecNear(held.camera->rightVectorRotated, c.right);
		expectVecNear(held.camera->upVectorRotated, c.up);
		// In every case the spot looked at is one unit ahead of the position.
		expectVecNear(held.camera->lookAtSpot, held.camera->position + c.forward);
	}
}

TEST(Camera, UpdateTakesThePositionFromTheHoldingTransform) {
	// With no holding transform the position stays at the origin, and yaw 0 looks along +X.
	PerspectiveCamera lone;
	lone.update(nullptr);
	expectVecNear(lone.position, {0, 0, 0});
	expectVecNear(lone.lookAtSpot, {1, 0, 0});

	HeldCamera held;
	held.holder->translate(2.f, 3.f, 4.f);
	held.camera->yaw = 90.f;
	held.camera->update(nullptr);
	expectVecNear(held.camera->position, {2, 3, 4});
	// Yaw 90 looks along -Z, so one unit ahead of (2, 3, 4) is (2, 3, 3).
	expectVecNear(held.camera->lookAtSpot, {2, 3, 3});

	// The view matrix puts the eye at the origin and the spot looked at straight ahead (-Z).
	glm::mat4 view = held.camera->getViewMatrix();
	expectVecNear(glm::vec3(view * glm::vec4(2, 3, 4, 1)), {0, 0, 0});
	expectVecNear(glm::vec3(view * glm::vec4(2, 3, 3, 1)), {0, 0, -1});
	// With the offset, a point two units ahead still maps to z = -2, so the eye stays at (2, 3,
	// 4).
	held.camera->lookAtOffset = glm::vec3(0.f, 0.f, -1.f);
	expectVecNear(glm::vec3(held.camera->getViewMatrix() * glm::vec4(2, 3, 2, 1)), {0, 0, -2});
}

TEST(PerspectiveCamera, TurnsByTheInterpolationScaledByTheCorrection) {
	struct Case {
		float interpolation;
		double correction;
		float yawAfterOne;
	};
	// From yaw 0 towards yaw 90: the slerp fraction is interpolation x correction.
	const Case cases[] = {
	    {0.f, 1.0, 0.f},     {1.f, 1.0, 90.f},    {1.f, 0.25, 90.f},
	    {0.15f, 1.0, 13.5f}, {0.15f, 0.5, 6.75f}, {0.5f, 1.0, 45.f},
	};
	// The case with interpolation 1 and correction 0.25 expects the full 90, so an interpolation
	// of 1 reaches the target whatever the correction; elsewhere 0.15 × 0.5 × 90 gives 6.75.
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "interpolation " << c.interpolation << " correction " << c.correction);
		CorrectionScope correction(c.correction);
		HeldCamera held;
		held.camera->interpolation = c.interpolation;
		held.camera->yaw = 90.f;
		held.camera->update(nullptr);
		EXPECT_NEAR(yawOf(held.camera->forwardVectorRotated), c.yawAfterOne, 1e-3f);
		// The vectors describe the orientation the transform really has.
		expectVecNear(held.camera->forwardVectorRotated,
		              held.camera->childTransform->orientation * glm::vec3(1.f, 0.f, 0.f));
	}
}

TEST(PerspectiveCamera, ApproachesItsTargetOverTicksAndInterpolationZeroNeverTurns) {
	CorrectionScope correction(1.0);
	HeldCamera smooth, frozen;
	smooth.camera->interpolation = 0.15f;
	frozen.camera->interpolation = 0.f;
	float previous = 0.f;
	// Each tick covers 0.15 of the remaining turn, so after 60 ticks 0.85^60, about 6e-5 of the 90
	// degrees or about 0.005 degrees, is left, within the final 0.01 tolerance.
	for (int tick = 0; tick < 60; ++tick) {
		for (HeldCamera* h : {&smooth, &frozen}) {
			h->camera->yaw = 90.f;
			h->camera->update(nullptr);
		}
		float now = yawOf(smooth.camera->forwardVectorRotated);
		// The yaw must rise on every tick and never pass 90, so the approach does not overshoot.
		EXPECT_GT(now, previous);
		EXPECT_LE(now, 90.001f);
		previous = now;
		expectVecNear(frozen.camera->forwardVectorRotated, {1, 0, 0});
	}
	EXPECT_NEAR(previous, 90.f, 0.01f);
}

TEST(OrthographicCamera, LooksAlongZWithItsBoxFillingTheViewport) {
	OrthographicCamera camera(0.f, 100.f, 0.f, 50.f, -1.f, 1.f);
	EXPECT_EQ(camera.left, 0.f);
	EXPECT_EQ(camera.right, 100.f);
	EXPECT_EQ(camera.bottom, 0.f);
	EXPECT_EQ(camera.top, 50.f);
	EXPECT_EQ(camera.nearClip, -1.f);
	EXPECT_EQ(camera.farClip, 1.f);
	// Yaw -90 looks along +Z, with right along -X.
	EXPECT_EQ(camera.yaw, -90.f);
	// Valid from construction, with no tick yet.
	expectVecNear(camera.forwardVectorRotated, {0, 0, 1});
	expectVecNear(camera.rightVectorRotated, {-1, 0, 0});

	struct Case {
		glm::vec3 world;
		unsigned width, height;
		glm::vec2 pixel;
	};
	// The box 0..100 by 0..50 maps linearly onto the viewport without flipping y: (25, 50) at 640
	// by 480 gives (0.25 × 640, 480) = (160, 480).
	const Case cases[] = {
	    {{0, 0, 0}, 200, 100, {0, 0}},       {{100, 50, 0}, 200, 100, {200, 100}}, {{50, 25, 0}, 200, 100, {100, 50}},
	    {{25, 50, 0}, 640, 480, {160, 480}}, {{100, 0, 0}, 10, 10, {10, 0}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(glm::to_string(c.world));
		glm::vec3 s = camera.worldToScreen(c.world, c.width, c.height);
		EXPECT_NEAR(s.x, c.pixel.x, 1e-3f);
		EXPECT_NEAR(s.y, c.pixel.y, 1e-3f);
	}
	// The viewport size plays no part in the projection.
	EXPECT_EQ(camera.getProjectionMatrix({200.f, 100.f}), camera.getProjectionMatrix({3.f, 7000.f}));
}

TEST(Camera, ScreenToWorldInvertsWorldToScreenAndClamps) {
	HeldCamera held;
	held.holder->translate(1.f, 2.f, 5.f);
	held.camera->yaw = 120.f;
	held.camera->pitch = -15.f;
	held.camera->nearClip = 0.5f;
	held.camera->farClip = 50.f;
	held.camera->update(nullptr);
	OrthographicCamera ortho(-10.f, 30.f, 5.f, 25.f, -2.f, 4.f);

	// x and y are parts of the viewport and z a depth fraction; (0, 0, 0) and (1, 1, 1) are
	// opposite corners of the range.
	const glm::vec3 fractions[] = {{0.5f, 0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, {0.25f, 0.8f, 0.9f}, {0.9f, 0.1f, 0.2f}};
	const glm::vec2 size(320.f, 200.f);
	// Both kinds are checked through the Camera base, with the perspective camera moved off the
	// origin and turned off its axes.
	for (Camera* camera : {static_cast<Camera*>(held.camera), static_cast<Camera*>(&ortho)}) {
		for (glm::vec3 f : fractions) {
			SCOPED_TRACE(glm::to_string(f));
			glm::vec3 world = camera->screenToWorld(f, size);
			glm::vec3 back = camera->worldToScreen(world, 320, 200);
			// The tolerance is a hundredth of a pixel.
			EXPECT_NEAR(back.x, f.x * size.x, 1e-2f);
			EXPECT_NEAR(back.y, f.y * size.y, 1e-2f);
		}
		// Out-of-range fractions are clamped to the viewport and the depth range.
		expectVecNear(camera->screenToWorld({1.5f, -0.2f, 0.5f}, size), camera->screenToWorld({1.f, 0.f, 0.5f}, size));
		expectVecNear(camera->screenToWorld({-3.f, 2.f, 7.f}, size), camera->screenToWorld({0.f, 1.f, 1.f}, size));
	}
	// The centre of the near plane of a perspective camera lies straight ahead of it.
	glm::vec3 centre = held.camera->screenToWorld({0.5f, 0.5f, 0.f}, size);
	// The near clip is 0.5, so the centre of the near plane lies half a unit along the forward
	// vector.
	expectVecNear(centre, held.camera->position + held.camera->forwardVectorRotated * 0.5f);
}

TEST(PerspectiveCamera, ProjectionKeepsPixelsSquare) {
	PerspectiveCamera camera;
	glm::mat4 square = camera.getProjectionMatrix({256.f, 256.f});
	EXPECT_FLOAT_EQ(square[0][0], square[1][1]);
	// 1 / tan(30°) ≈ 1.732 is the scale of a vertical field of view of 60° in a standard
	// perspective matrix.
	EXPECT_NEAR(square[1][1], 1.f / std::tan(rad(30.f)), 1e-4f);
	glm::mat4 wide = camera.getProjectionMatrix({200.f, 100.f});
	// A 2:1 viewport halves the horizontal scale.
	EXPECT_FLOAT_EQ(wide[0][0] * 2.f, wide[1][1]);
}

// A minimised window, a box of no width or height, or a clip range of no depth must still give
// finite matrices and finite conversions.
TEST(Camera, DegenerateViewportsBoxesAndClipRangesStayFinite) {
	struct Case {
		const char* what;
		float left, right, bottom, top, nearClip, farClip;
		glm::vec2 size;
		bool perspective;
	};
	const Case cases[] = {
	    {"perspective, height 0", 0, 0, 0, 0, 1, 100, {640, 0}, true},
	    {"perspective, width 0", 0, 0, 0, 0, 1, 100, {0, 480}, true},
	    {"perspective, minimised", 0, 0, 0, 0, 1, 100, {0, 0}, true},
	    {"perspective, near equals far", 0, 0, 0, 0, 5, 5, {640, 480}, true},
	    {"orthographic, all bounds 0", 0, 0, 0, 0, -1000, 1000, {640, 480}, false},
	    {"orthographic, zero width", 10, 10, 0, 50, -1, 1, {640, 480}, false},
	    {"orthographic, zero height", 0, 100, 7, 7, -1, 1, {640, 480}, false},
	    {"orthographic, near equals far", 0, 100, 0, 50, 1, 1, {640, 480}, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		PerspectiveCamera perspective;
		perspective.nearClip = c.nearClip;
		perspective.farClip = c.farClip;
		OrthographicCamera ortho(c.left, c.right, c.bottom, c.top, c.nearClip, c.farClip);
		// Only the camera the case names is checked; the other is built and left unused.
		Camera& camera = c.perspective ? static_cast<Camera&>(perspective) : ortho;
		camera.update(nullptr);
		EXPECT_TRUE(allFinite(camera.getProjectionMatrix(c.size)));
		EXPECT_TRUE(allFinite(camera.screenToWorld({0.3f, 0.6f, 0.5f}, c.size)));
		// The viewport size is cast to whole pixels, giving 0 in the degenerate cases.
		EXPECT_TRUE(allFinite(camera.worldToScreen({3.f, 2.f, 1.f}, unsigned(c.size.x), unsigned(c.size.y))));
	}
	// A minimised window keeps the square shape rather than squashing the picture.
	glm::mat4 minimised = PerspectiveCamera().getProjectionMatrix({0.f, 0.f});
	EXPECT_FLOAT_EQ(minimised[0][0], minimised[1][1]);
}
