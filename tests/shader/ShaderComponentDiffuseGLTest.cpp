#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/DirectionalLight.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentDiffuse.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/UniformNameTables.h"

#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

// The engine's 48-byte vertex: position, colour, normal, texture coordinates.
struct Vertex {
	float position[3];
	float color[4];
	float normal[3];
	float uv[2];
};

// A composed lit shader (MVP, Diffuse) and a white quad facing +Z that fills the viewport under
// identity matrices, drawn into the test window.
class LitQuad {
public:
	ComponentShaderBase* shader = new ComponentShaderBase(true);
	MatrixStack stack;
	RenderOptions options;
	std::vector<Light*> lights;
	// The vertex colour: the surface's own colour.
	glm::vec4 color{1.f};

	explicit LitQuad(bool doubleSided = false) {
		initUniformNameTables();
		shader->components.push_back(new ShaderComponentMVP(shader));
		shader->components.push_back(new ShaderComponentDiffuse(shader, doubleSided));
		shader->compileShader();
		shader->load();
		options.shader = shader;
		options.lights = &lights;
		glGenVertexArrays(1, &vao);
		glGenBuffers(1, &vbo);
	}
	~LitQuad() {
		glDeleteBuffers(1, &vbo);
		glDeleteVertexArrays(1, &vao);
		shader->unload();
		delete shader;
	}

	// One frame: the pre-pass marks the shader's lights stale and cleans it, then the draw.
	void drawFrame() {
		upload();
		glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		glDisable(GL_DEPTH_TEST);
		glDisable(GL_CULL_FACE);
		glClearColor(0.f, 0.f, 0.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT);
		glUseProgram(GLuint(shader->programId));
		stack.setCamera(glm::mat4(1.f), glm::mat4(1.f));
		stack.resetCurrentMatrix();
		shader->lightsDirty = true;
		shader->clean(&stack, &options, nullptr);
		// The mesh's own clean, as a draw makes it.
		shader->clean(&stack, &options, nullptr);
		glBindVertexArray(vao);
		glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
		glBindVertexArray(0);
		glUseProgram(0);
		for (Light* light : lights) {
			light->lightDirty = false;
		}
	}

	glm::ivec3 pixel(int x = GLEnvironment::width / 2, int y = GLEnvironment::height / 2) {
		unsigned char p[4] = {};
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
		return {p[0], p[1], p[2]};
	}

private:
	GLuint vao = 0;
	GLuint vbo = 0;

	void upload() {
		const Vertex corners[4] = {
		    {{-1, -1, 0}, {color.r, color.g, color.b, color.a}, {0, 0, 1}, {0, 0}},
		    {{1, -1, 0}, {color.r, color.g, color.b, color.a}, {0, 0, 1}, {1, 0}},
		    {{-1, 1, 0}, {color.r, color.g, color.b, color.a}, {0, 0, 1}, {0, 1}},
		    {{1, 1, 0}, {color.r, color.g, color.b, color.a}, {0, 0, 1}, {1, 1}},
		};
		glBindVertexArray(vao);
		glBindBuffer(GL_ARRAY_BUFFER, vbo);
		glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
		attribute(shader->aVertexPosition, 3, offsetof(Vertex, position));
		attribute(shader->aVertexColor, 4, offsetof(Vertex, color));
		attribute(shader->aVertexNormals, 3, offsetof(Vertex, normal));
		attribute(shader->aVertexUVs, 2, offsetof(Vertex, uv));
		glBindVertexArray(0);
	}
	static void attribute(GLint location, int size, size_t offset) {
		if (location < 0)
			return;
		glEnableVertexAttribArray(GLuint(location));
		glVertexAttribPointer(GLuint(location), size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
		                      reinterpret_cast<const void*>(offset));
	}
};

// The shading the lighting promises for one light on a white surface: ambient plus the
// attenuated cosine term, gamma-corrected, clamped to a byte.
int expectedByte(float ambient, float intensity, float cosine, float attenuation = 1.f) {
	float linear = ambient * intensity + attenuation * cosine * intensity;
	return int(std::lround(std::fmin(1.f, std::pow(linear, 0.4545454f)) * 255.f));
}

} // namespace

TEST(ShaderComponentDiffuseGL, ComposedShaderCompilesAndLinks) {
	LogCapture log;
	LitQuad quad;
	EXPECT_TRUE(quad.shader->loaded);
	EXPECT_TRUE(log.entries.empty()) << (log.entries.empty() ? "" : log.entries[0].second);
	EXPECT_GE(quad.shader->numLightsLocation, 0);
	expectNoGLError("compose");
}

TEST(ShaderComponentDiffuseGL, QuadIsShadedByTheSideItsLightComesFrom) {
	const float c60 = 0.5f, s60 = std::sqrt(3.f) / 2.f;
	struct Case {
		const char* what;
		glm::vec3 towardsLight;
		glm::vec3 intensities;
		float ambient;
		bool doubleSided;
		glm::ivec3 expected;
	};
	const int full = expectedByte(0.1f, 1.f, 1.f);
	const int ambientOnly = expectedByte(0.1f, 1.f, 0.f);
	const int slanted = expectedByte(0.1f, 1.f, c60);
	const Case cases[] = {
	    {"in front", {0, 0, 1}, {1, 1, 1}, 0.1f, false, {full, full, full}},
	    {"behind", {0, 0, -1}, {1, 1, 1}, 0.1f, false, {ambientOnly, ambientOnly, ambientOnly}},
	    {"left", {-1, 0, 0}, {1, 1, 1}, 0.1f, false, {ambientOnly, ambientOnly, ambientOnly}},
	    {"right", {1, 0, 0}, {1, 1, 1}, 0.1f, false, {ambientOnly, ambientOnly, ambientOnly}},
	    {"above", {0, 1, 0}, {1, 1, 1}, 0.1f, false, {ambientOnly, ambientOnly, ambientOnly}},
	    {"below", {0, -1, 0}, {1, 1, 1}, 0.1f, false, {ambientOnly, ambientOnly, ambientOnly}},
	    {"slanted 60 degrees", {0, s60, c60}, {1, 1, 1}, 0.1f, false, {slanted, slanted, slanted}},
	    {"behind, double-sided", {0, 0, -1}, {1, 1, 1}, 0.1f, true, {full, full, full}},
	    {"red light in front", {0, 0, 1}, {1, 0, 0}, 0.1f, false, {full, 0, 0}},
	    {"dim light, no ambient",
	     {0, 0, 2},
	     {0.25f, 0.25f, 0.25f},
	     0.f,
	     false,
	     {expectedByte(0, 0.25f, 1), expectedByte(0, 0.25f, 1), expectedByte(0, 0.25f, 1)}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		LitQuad quad(c.doubleSided);
		// A directional light's position is the direction towards it; it need not be unit length.
		DirectionalLight light(c.intensities, c.ambient);
		light.lastWorldPos = c.towardsLight;
		quad.lights.push_back(&light);
		quad.drawFrame();
		glm::ivec3 p = quad.pixel();
		for (int k = 0; k < 3; ++k) {
			EXPECT_NEAR(p[k], c.expected[k], 2) << "channel " << k;
		}
		expectNoGLError(c.what);
	}
}

// Each light is gamma-corrected on its own and the results are summed.
TEST(ShaderComponentDiffuseGL, LightsAddUpAfterGammaAndPointLightsFadeWithDistance) {
	LitQuad quad;
	DirectionalLight frontA(glm::vec3(0.05f), 0.f), frontB(glm::vec3(0.05f), 0.f), back(glm::vec3(1.f), 0.f);
	frontA.lastWorldPos = frontB.lastWorldPos = glm::vec3(0, 0, 1);
	back.lastWorldPos = glm::vec3(0, 0, -1);
	quad.lights = {&frontA, &back, &frontB};
	quad.drawFrame();
	EXPECT_NEAR(quad.pixel().r, 2 * std::pow(0.05f, 0.4545454f) * 255.f, 2);

	// A point light one unit in front of the centre, with fall-off 1 / (1 + d^2).
	LitQuad point;
	Light bulb(2, glm::vec3(1.f), 0.f, 1.f, -1.f, 180.f, glm::vec3(0, 0, -1));
	bulb.lastWorldPos = glm::vec3(0, 0, 1);
	point.lights = {&bulb};
	point.drawFrame();
	EXPECT_NEAR(point.pixel().r, expectedByte(0.f, 1.f, 1.f, 0.5f), 3);
	// Nearer the corner the light comes in flatter and from further away.
	EXPECT_LT(point.pixel(8, 8).r, point.pixel().r - 40);
	expectNoGLError("point light");
}

// The surface's colour scales the diffuse part of the light, not the ambient part.
TEST(ShaderComponentDiffuseGL, SurfaceColourTintsOnlyTheDiffusePart) {
	LitQuad quad;
	quad.color = glm::vec4(1.f, 0.5f, 0.f, 1.f);
	DirectionalLight light(glm::vec3(1.f), 0.1f);
	light.lastWorldPos = glm::vec3(0, 0, 1);
	quad.lights = {&light};
	quad.drawFrame();
	glm::ivec3 p = quad.pixel();
	EXPECT_NEAR(p.r, 255, 2);
	EXPECT_NEAR(p.g, expectedByte(0.1f, 1.f, 0.5f), 2);
	EXPECT_NEAR(p.b, expectedByte(0.1f, 1.f, 0.f), 2);
}

// Uniform values stay in the program: a light whose flag is clear is not sent again, so a change
// made without marking it dirty does not show until it is marked.
TEST(ShaderComponentDiffuseGL, OnlyDirtyLightsReachTheProgram) {
	LitQuad quad;
	DirectionalLight light(glm::vec3(1.f), 0.1f);
	light.lastWorldPos = glm::vec3(0, 0, 1);
	quad.lights = {&light};
	quad.drawFrame();
	const int lit = quad.pixel().r;

	light.lastWorldPos = glm::vec3(0, 0, -1);
	quad.drawFrame();
	EXPECT_EQ(quad.pixel().r, lit);

	light.lightDirty = true;
	quad.drawFrame();
	EXPECT_NEAR(quad.pixel().r, expectedByte(0.1f, 1.f, 0.f), 2);
}

// More lights than the shader's 32 slots: the first 32 light the surface and the frame draws
// without reading past the array.
TEST(ShaderComponentDiffuseGL, ThirtyThreeLightsDrawWithTheFirstThirtyTwo) {
	LitQuad quad;
	std::vector<std::unique_ptr<DirectionalLight>> owned;
	for (int i = 0; i < 33; ++i) {
		// Each of the first 32 adds a 32nd of 0.8 after gamma correction; the 33rd would turn it red.
		owned.emplace_back(new DirectionalLight(i < 32 ? glm::vec3(0.0003f) : glm::vec3(1.f, 0.f, 0.f), 0.f));
		owned.back()->lastWorldPos = glm::vec3(0, 0, 1);
		quad.lights.push_back(owned.back().get());
	}
	LogCapture log;
	quad.drawFrame();
	EXPECT_TRUE(log.hasWarning("Number of lights surpasses the max allowed number of lights"));
	GLint uploaded = -1;
	glGetUniformiv(GLuint(quad.shader->programId), quad.shader->numLightsLocation, &uploaded);
	EXPECT_EQ(uploaded, 32);
	glm::ivec3 p = quad.pixel();
	EXPECT_EQ(p.r, p.g);
	EXPECT_NEAR(p.g, int(std::lround(std::fmin(1.f, 32.f * std::pow(0.0003f, 0.4545454f)) * 255.f)), 3);
	expectNoGLError("33 lights");
}
