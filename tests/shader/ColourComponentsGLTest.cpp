#include "ComposedQuad.h"
#include "shader/ShaderComponentAlpha.h"
#include "shader/ShaderComponentHsv.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"
#include "shader/ShaderComponentTint.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

// A quad of one vertex colour drawn through MVP, Texture and one colour component, blended over a
// blue background: identity settings leave the colour as it is, the others change it as the
// hue, saturation and value, the tint and the alpha say.
TEST(ColourComponentsGL, AdjustTheColourOfTheQuad) {
	using Make = std::function<ShaderComponent*(ComponentShaderBase*)>;
	auto hsv = [](float h, float s, float v) -> Make {
		return [=](ComponentShaderBase* shader) { return new ShaderComponentHsv(shader, h, s, v); };
	};
	auto tint = [](float r, float g, float b) -> Make {
		return [=](ComponentShaderBase* shader) { return new ShaderComponentTint(shader, r, g, b); };
	};
	auto alpha = [](float a) -> Make {
		return [=](ComponentShaderBase* shader) { return new ShaderComponentAlpha(shader, a); };
	};
	// The vertex colour (0.8, 0.4, 0.2) has hue 20 degrees, saturation 0.75 and value 0.8.
	const rendertest::Pixel unchanged{204, 102, 51};
	const struct {
		const char* what;
		Make component;
		rendertest::Pixel expected;
	} cases[] = {
	    {"hsv (0, 1, 1)", hsv(0.f, 1.f, 1.f), unchanged},
	    {"hue half a turn", hsv(0.5f, 1.f, 1.f), {51, 153, 204}},
	    {"hue two and a half turns", hsv(2.5f, 1.f, 1.f), {51, 153, 204}},
	    {"no saturation", hsv(0.f, 0.f, 1.f), {204, 204, 204}},
	    {"half value", hsv(0.f, 1.f, 0.5f), {102, 51, 26}},
	    {"tint (0, 0, 0)", tint(0.f, 0.f, 0.f), unchanged},
	    {"tint", tint(0.1f, 0.2f, -0.2f), {230, 153, 0}},
	    {"alpha 1", alpha(1.f), unchanged},
	    {"alpha 0.5", alpha(0.5f), {102, 51, 153}},
	    {"alpha 0", alpha(0.f), {0, 0, 255}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		LogCapture log;
		auto* shader = new ComponentShaderBase(true);
		shader->components = {new ShaderComponentMVP(shader), new ShaderComponentTexture(shader, -1.f),
		                      c.component(shader)};
		ComposedQuad quad(shader, glm::vec4(0.8f, 0.4f, 0.2f, 1.f));
		quad.draw(glm::vec4(0.f, 0.f, 1.f, 1.f), true);
		const rendertest::Pixel p = ComposedQuad::at(0.5f, 0.5f);
		EXPECT_NEAR(p.r, c.expected.r, 2) << p;
		EXPECT_NEAR(p.g, c.expected.g, 2) << p;
		EXPECT_NEAR(p.b, c.expected.b, 2) << p;
		EXPECT_TRUE(log.entries.empty()) << log.entries.front().second;
		expectNoGLError(c.what);
	}
}
