/*
 * Tests the colour shader components (UvOffset, Hsv, Tint, Alpha) and DepthOffset without GL:
 * UniformRecorder records uniform lookups and uploads, in order, where GL calls would go. Each
 * case builds a ComponentShaderBase, attaches a component, calls load, configureUniforms or clean,
 * and compares the recorded names and values. It gets a fresh recorder, so the lists it checks
 * hold only its own calls. The colourComponents table drives the loops that apply to every colour
 * component. DepthOffset keeps static state shared by all instances, which its test resets and
 * restores. The text test compares the generated GLSL character for character.
 */
#include "UniformRecorder.h"
#include "app/Vesk.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentAlpha.h"
#include "shader/ShaderComponentDepthOffset.h"
#include "shader/ShaderComponentHsv.h"
#include "shader/ShaderComponentTint.h"
#include "shader/ShaderComponentUvOffset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

namespace {

using Factory = std::function<ShaderComponent*(ComponentShaderBase*)>;

// One table row: the name is used for SCOPED_TRACE and to pick out UvOffset in the clean test, and
// make builds the component on a given shader.
struct Colour {
	const char* component;
	Factory make;
	// The names load looks up, and the uploads a configuration makes, in order.
	std::vector<std::string> uniforms;
};

// Hsv, Tint and Alpha take distinct non-default values, so a swapped upload would show in the
// value test.
const Colour colourComponents[] = {
    {"UvOffset", [](ComponentShaderBase* s) { return new ShaderComponentUvOffset(s); }, {"xOffset", "yOffset"}},
    {"Hsv",
     [](ComponentShaderBase* s) { return new ShaderComponentHsv(s, 0.25f, 0.5f, 0.75f); },
     {"hue", "saturation", "value"}},
    {"Tint",
     [](ComponentShaderBase* s) { return new ShaderComponentTint(s, 0.1f, 0.2f, 0.3f); },
     {"tintRed", "tintGreen", "tintBlue"}},
    {"Alpha", [](ComponentShaderBase* s) { return new ShaderComponentAlpha(s, 0.5f); }, {"alpha"}},
};

// Gives the uniform names in the order they were uploaded, so tests can compare them against a
// table row.
std::vector<std::string> uploadedNames() {
	std::vector<std::string> names;
	for (const UniformCall& call : UniformRecorder::uploads()) {
		names.push_back(call.name);
	}
	return names;
}

// Counts '\n' characters only, so a last line without a newline is not counted: "a\nb" gives 1.
size_t lineCount(const std::string& text) {
	size_t lines = 0;
	for (char c : text) {
		lines += c == '\n';
	}
	return lines;
}

// A shader that owns one component under test; the recorder stands in for GL.
struct OneComponent {
	// Declared before component on purpose: members are built in declaration order, and
	// component's initializer passes &shader to make, which needs the shader already constructed.
	ComponentShaderBase shader{true};
	ShaderComponent* component;
	// The shader is listed among its own components, the way a composed shader holds it.
	explicit OneComponent(const Factory& make) : component(make(&shader)) {
		shader.components.push_back(component);
		shader.programId = 3;
	}
};

} // namespace

// A second load must not look anything up again, since the component is already loaded. Unload
// only clears the loaded flag. configureUniforms therefore still uploads every name, each as one
// glUniform1f.
TEST(ColourComponents, LoadLooksUpOnceAndUnloadKeepsTheLocations) {
	for (const Colour& c : colourComponents) {
		SCOPED_TRACE(c.component);
		UniformRecorder recorder;
		OneComponent one(c.make);
		EXPECT_TRUE(one.component->isDirty);
		EXPECT_FALSE(one.component->loaded);
		one.component->load();
		one.component->load();
		EXPECT_EQ(UniformRecorder::lookups(), c.uniforms) << "looked up once, in order";
		EXPECT_TRUE(one.component->loaded);

		one.component->unload();
		EXPECT_FALSE(one.component->loaded);
		// The three arguments are null; these components upload their fields without using them.
		one.component->configureUniforms(nullptr, nullptr, nullptr);
		EXPECT_EQ(uploadedNames(), c.uniforms) << "the locations survive unload";
		for (const UniformCall& call : UniformRecorder::uploads()) {
			EXPECT_EQ(call.function, "glUniform1f");
		}
	}
}

// The components are built on one shader but never added to it. Each is loaded and configured in
// turn, so the uploads come in component order, then field order. The negative tint is uploaded as
// given.
TEST(ColourComponents, UploadTheirFields) {
	UniformRecorder recorder;
	ComponentShaderBase shader(true);
	ShaderComponentUvOffset uv(&shader);
	ShaderComponentHsv hsv(&shader, 0.25f, 0.5f, 0.75f);
	ShaderComponentTint tint(&shader, -0.1f, 0.2f, 0.3f);
	ShaderComponentAlpha alpha(&shader, 0.4f);
	uv.xOffset = 0.125f;
	uv.yOffset = -2.f;
	for (ShaderComponent* c : std::initializer_list<ShaderComponent*>{&uv, &hsv, &tint, &alpha}) {
		c->load();
		c->configureUniforms(nullptr, nullptr, nullptr);
	}
	std::vector<float> values;
	for (const UniformCall& call : UniformRecorder::uploads()) {
		// at(0) makes a call that carries no value fail the test instead of reading past the end.
		values.push_back(call.values.at(0));
	}
	EXPECT_EQ(uploadedNames(), (std::vector<std::string>{"xOffset", "yOffset", "hue", "saturation", "value", "tintRed",
	                                                     "tintGreen", "tintBlue", "alpha"}));
	EXPECT_EQ(values, (std::vector<float>{0.125f, -2.f, 0.25f, 0.5f, 0.75f, -0.1f, 0.2f, 0.3f, 0.4f}));
}

// UV offsets reach the program at every draw; the other colour components only when marked.
TEST(ColourComponents, CleanConfiguresAlwaysForUvOffsetOtherwiseWhenDirty) {
	for (const Colour& c : colourComponents) {
		SCOPED_TRACE(c.component);
		UniformRecorder recorder;
		// New components start dirty, so the first clean must upload; later rounds show whether
		// the component uploads without being marked.
		OneComponent one(c.make);
		one.component->load();
		const bool always = std::string(c.component) == "UvOffset";
		for (int round = 0; round < 3; ++round) {
			UniformRecorder::clear();
			// Reset every round because UvOffset marks the shader dirty again; otherwise a later
			// round could not tell which component set the flag.
			one.shader.isDirty = false;
			one.component->clean(nullptr, nullptr, nullptr);
			// For Hsv: round 0 gives 3 uploads and rounds 1 and 2 give none. For UvOffset, every
			// round gives 2.
			const bool expectUploads = always || round == 0;
			EXPECT_EQ(UniformRecorder::uploads().size(), expectUploads ? c.uniforms.size() : 0u) << "round " << round;
			EXPECT_FALSE(one.component->isDirty);
			EXPECT_EQ(one.shader.isDirty, always) << "only the UV offset marks its shader dirty again";
		}
	}
}

// A hue above 1 loses whole turns, and the reduced hue is kept. Hues so large that subtracting 1
// changes nothing are reduced as well, and values that are not numbers are left alone.
TEST(ShaderComponentHsv, HueAboveOneIsReducedByWholeTurnsAndStoredBack) {
	// Traced results: 2.5 gives 0.5; 2 gives 1, not 0, so reduction stops once the hue is at most
	// 1; 1.25 gives 0.25. Hues at or below 1, including negatives, are untouched. 3.3 is compared
	// with three float subtractions, so rounding must match exactly. 4194304.5, where floats are
	// 0.5 apart, must give exactly 0.5. 1e30 and the largest float give 1, and infinities stay as
	// they are.
	const float inf = std::numeric_limits<float>::infinity();
	const struct {
		float hue;
		float expected;
	} cases[] = {
	    {2.5f, 0.5f},
	    {2.f, 1.f},
	    {1.f, 1.f},
	    {1.25f, 0.25f},
	    {0.3f, 0.3f},
	    {-0.2f, -0.2f},
	    {-3.5f, -3.5f},
	    {3.3f, 3.3f - 1.f - 1.f - 1.f},
	    {4194304.5f, 0.5f},
	    {1e30f, 1.f},
	    {std::numeric_limits<float>::max(), 1.f},
	    {inf, inf},
	    {-inf, -inf},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.hue);
		UniformRecorder recorder;
		ComponentShaderBase shader(true);
		ShaderComponentHsv hsv(&shader, c.hue, 1.f, 1.f);
		hsv.load();
		hsv.configureUniforms(nullptr, nullptr, nullptr);
		ASSERT_EQ(UniformRecorder::uploads().size(), 3u);
		EXPECT_EQ(UniformRecorder::uploads()[0].name, "hue");
		EXPECT_EQ(UniformRecorder::uploads()[0].values[0], c.expected);
		EXPECT_EQ(hsv.hue, c.expected);
	}

	UniformRecorder recorder;
	// Built on a null shader and never loaded. configureUniforms must still upload, and NaN is
	// checked with isnan because NaN never compares equal.
	ShaderComponentHsv notANumber(nullptr, std::nanf(""), 1.f, 1.f);
	notANumber.configureUniforms(nullptr, nullptr, nullptr);
	EXPECT_TRUE(std::isnan(notANumber.hue));
	EXPECT_TRUE(std::isnan(UniformRecorder::uploads()[0].values[0]));
}

TEST(ShaderComponentDepthOffset, OffsetFallsWithinATickAcrossInstancesAndRestartsEachTick) {
	UniformRecorder recorder;
	// lastCycles and offset are static and shared by every instance, so earlier tests could have
	// left values in them.
	ShaderComponentDepthOffset::lastCycles = 0;
	ShaderComponentDepthOffset::offset = 0.f;
	const uint64_t savedCycles = vesk::step.cycles;
	vesk::step.cycles = 41;

	ComponentShaderBase first(true), second(true);
	first.programId = 1;
	second.programId = 2;
	ShaderComponentDepthOffset a(&first), b(&second);
	const float minus1 = 0.f - 1e-5f;
	const float minus2 = minus1 - 1e-5f;

	// At cycle 41, a uploads 0, b uploads -1e-5 and a, on its next call, uploads -2e-5: the offset
	// is shared across instances and falls with each call. At cycle 42, b restarts at 0.
	a.configureUniforms(nullptr, nullptr, nullptr);
	b.configureUniforms(nullptr, nullptr, nullptr);
	a.configureUniforms(nullptr, nullptr, nullptr);
	vesk::step.cycles = 42;
	b.configureUniforms(nullptr, nullptr, nullptr);
	vesk::step.cycles = savedCycles;

	std::vector<float> offsets;
	for (const UniformCall& call : UniformRecorder::uploads()) {
		EXPECT_EQ(call.name, "depthOffset");
		offsets.push_back(call.values[0]);
	}
	EXPECT_EQ(offsets, (std::vector<float>{0.f, minus1, minus2, 0.f}));
	// The location is looked up at every configuration, not cached at load.
	EXPECT_EQ(UniformRecorder::lookups().size(), 4u);
	EXPECT_EQ(ShaderComponentDepthOffset::lastCycles, 42u);
}

// The snippets are compared exactly, so any change to whitespace, order or a comment line in the
// generated GLSL fails. Tint declares its uniforms only in the fragment stage and UvOffset only in
// the vertex stage.
TEST(ColourComponents, Texts) {
	ComponentShaderBase shader(true);
	ShaderComponentUvOffset uv(&shader);
	ShaderComponentTint tint(&shader, 0, 0, 0);
	ShaderComponentAlpha alpha(&shader, 1);
	ShaderComponentDepthOffset depth(&shader);
	ShaderComponentHsv hsv(&shader, 0, 1, 1);
	struct Place {
		const char* what;
		std::string text;
		std::string expected;
	};
	const Place places[] = {
	    {"UvOffset vertex declarations", uv.getVertexVariablesString(),
	     "#ifdef SHADER_COMPONENT_TEXTURE\n#define SHADER_COMPONENT_UV_OFFSET\nuniform float xOffset, "
	     "yOffset;\n#endif\n"},
	    {"UvOffset fragment declarations", uv.getFragmentVariablesString(),
	     "#ifdef SHADER_COMPONENT_TEXTURE\n#define SHADER_COMPONENT_UV_OFFSET\n#endif\n"},
	    {"UvOffset vertex body", uv.getVertexBodyString(), "fragUV += vec2(-xOffset, -yOffset);\n"},
	    {"UvOffset fragment body", uv.getFragmentBodyString() + uv.getOutColorMod(), ""},
	    {"Tint vertex declarations", tint.getVertexVariablesString(), "#define SHADER_COMPONENT_TINT\n"},
	    {"Tint fragment declarations", tint.getFragmentVariablesString(),
	     "#define SHADER_COMPONENT_TINT\nuniform float tintRed;\nuniform float tintGreen;\nuniform float tintBlue;\n"},
	    {"Tint modifier", tint.getOutColorMod(),
	     "// modify rgb\noutColor.r += tintRed;\noutColor.g += tintGreen;\noutColor.b += tintBlue;\n"},
	    {"Alpha fragment declarations", alpha.getFragmentVariablesString(),
	     "#define SHADER_COMPONENT_ALPHA\nuniform float alpha;\n"},
	    {"Alpha modifier", alpha.getOutColorMod(), "// multiply alpha\noutColor.w *= alpha;\n"},
	    {"DepthOffset vertex declarations", depth.getVertexVariablesString() + depth.getVertexBodyString(), ""},
	    {"DepthOffset fragment declarations", depth.getFragmentVariablesString(),
	     "#define SHADER_COMPONENT_DEPTH_OFFSET\nuniform float depthOffset;\n"},
	    {"DepthOffset modifier", depth.getOutColorMod(), "gl_FragDepth = gl_FragCoord.z + depthOffset;\n"},
	    {"Hsv declarations", hsv.getVertexVariablesString() + hsv.getFragmentVariablesString(),
	     "#define SHADER_COMPONENT_HSV\n#define SHADER_COMPONENT_HSV\nuniform float hue;\nuniform float "
	     "saturation;\nuniform float value;\n"},
	};
	for (const Place& p : places) {
		EXPECT_EQ(p.text, p.expected) << p.what;
	}

	// The long Hsv modifier is checked in pieces: the line count, the opening, the adjustment in
	// the middle, one conversion line and the closing two lines.
	const std::string modifier = hsv.getOutColorMod();
	EXPECT_EQ(lineCount(modifier), 19u);
	// rfind with position 0 can only match at the start, so this is a prefix test.
	EXPECT_EQ(modifier.rfind("// convert current outColor to HSV\nvec4 hsvOutColor = outColor;\n", 0), 0u);
	EXPECT_NE(modifier.find("// modify hsv here\nhsvOutColor.r += hue;\nhsvOutColor.g *= saturation;\n"
	                        "hsvOutColor.b *= value;\n// convert back\n"),
	          std::string::npos);
	// The double space is part of the expected text.
	EXPECT_NE(modifier.find("vec3 rgbOutColor =  hsvOutColor.z"), std::string::npos);
	// 49 is the exact length of the expected last two lines, so the substring is just those lines.
	EXPECT_EQ(modifier.substr(modifier.size() - 49), "outColor = vec4(rgbOutColor.rgb, outColor.w);\n};\n");
	EXPECT_TRUE(hsv.getFragmentBodyString().empty());
}
