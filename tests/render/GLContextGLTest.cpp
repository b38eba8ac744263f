/*
 * Checks the context the test environment provides: its version, that its window is the engine's
 * window, and that compatibility-profile calls (alpha test and immediate-mode quads) work and
 * leave no GL error.
 */
#include "support/GLEnvironment.h"

#include "app/Vesk.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

// The renderer needs OpenGL 3.2 with the compatibility profile's fixed-function extras.
TEST(GLContext, IsAtLeast32WithCompatibilityFeatures) {
	GLint major = 0, minor = 0;
	glGetIntegerv(GL_MAJOR_VERSION, &major);
	glGetIntegerv(GL_MINOR_VERSION, &minor);
	// The version is packed as major × 10 + minor, so 4.5 gives 45 and 3.1 gives 31, and the
	// result is compared against 32.
	EXPECT_GE(major * 10 + minor, 32);
	EXPECT_EQ(vesk::window, GLEnvironment::window());

	glEnable(GL_ALPHA_TEST);
	glAlphaFunc(GL_GREATER, 0.1f);
	EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
	glDisable(GL_ALPHA_TEST);
	expectNoGLError("alpha test");
}

TEST(GLContext, ClearsAndReadsBackTheDefaultFramebuffer) {
	glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
	glClearColor(1.f, 0.f, 0.f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT);
	unsigned char pixel[4] = {};
	// Pixel (3, 3) lies inside the cleared window, so it must read back the clear colour, red 255
	// and green 0.
	glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
	EXPECT_EQ(pixel[0], 255);
	EXPECT_EQ(pixel[1], 0);
	expectNoGLError("clear");
}

// Drawing makes the driver allocate; the sanitizer pass must still find no leak of ours.
TEST(GLContext, ImmediateModeDrawsWithTheCompatibilityProfile) {
	glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
	glClearColor(0.f, 0.f, 0.f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT);
	glUseProgram(0);
	glColor4f(0.f, 1.f, 0.f, 1.f);
	// The quad covers all of clip space from −1 to 1, so the centre pixel read below must be
	// green.
	glBegin(GL_QUADS);
	glVertex2f(-1.f, -1.f);
	glVertex2f(1.f, -1.f);
	glVertex2f(1.f, 1.f);
	glVertex2f(-1.f, 1.f);
	glEnd();
	unsigned char pixel[4] = {};
	glReadPixels(GLEnvironment::width / 2, GLEnvironment::height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
	EXPECT_EQ(pixel[1], 255);
	expectNoGLError("immediate mode");
}
