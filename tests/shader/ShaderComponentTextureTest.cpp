/*
 * Checks the GLSL text that the texture and text components generate, and the uniforms they look
 * up and send. UniformRecorder logs lookups and uploads, and FakeComponent writes each configure
 * and clean call into a journal. lines splits generated source into lines for indexed checks.
 * uploadSummary turns each recorded upload into "function name values" so a whole sequence can be
 * compared as strings.
 */
#include "shader/ShaderComponentTexture.h"
#include "FakeComponent.h"
#include "UniformRecorder.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentText.h"
#include "shader/ShaderComponentUvOffset.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

namespace {

// getline drops each newline, and a trailing newline adds no empty last element, so the sizes
// checked below count real lines.
std::vector<std::string> lines(const std::string& text) {
	std::vector<std::string> result;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		result.push_back(line);
	}
	return result;
}

// Values use the stream's default float format, so 3 prints as "3" and 0.25 as "0.25".
std::vector<std::string> uploadSummary() {
	std::vector<std::string> summary;
	for (const UniformCall& call : UniformRecorder::uploads()) {
		std::string entry = call.function + " " + call.name;
		for (float v : call.values) {
			std::ostringstream value;
			value << v;
			entry += " " + value.str();
		}
		summary.push_back(entry);
	}
	return summary;
}

} // namespace

TEST(ShaderComponentTexture, FragmentBodyWithoutDiscardSamplesFiveSlotsAndWeighsOnlyTheFirst) {
	ComponentShaderBase shader(true);
	ShaderComponentTexture texture(&shader, -1.f);
	const std::vector<std::string> body = lines(texture.getFragmentBodyString());
	// 19 lines: two opening lines, three per sampler slot for five slots, and the multiply and
	// closing brace.
	ASSERT_EQ(body.size(), 19u);
	EXPECT_EQ(body[0], "if(numTextures > 0){");
	EXPECT_EQ(body[1], "vec4 textureRes;");
	for (int k = 0; k < 5; ++k) {
		SCOPED_TRACE(k);
		EXPECT_EQ(body[2 + 3 * k], "\tif (numTextures > " + std::to_string(k) + "){");
		const std::string sample = "texture(textureSampler[" + std::to_string(k) + "], fragUV).rgba";
		EXPECT_EQ(body[3 + 3 * k], k == 0 ? "\t\ttextureRes = vec4(" + sample + ");"
		                                  : "\t\ttextureRes = mix(textureRes, " + sample + ", 0);");
		EXPECT_EQ(body[4 + 3 * k], "\t}");
	}
	EXPECT_EQ(body[17], "modFrag *= textureRes;");
	EXPECT_EQ(body[18], "}");
	EXPECT_EQ(texture.getOutColorMod(), "outColor *= modFrag;\n");
	EXPECT_EQ(texture.getVertexVariablesString(), "#define SHADER_COMPONENT_TEXTURE\n");
	EXPECT_EQ(texture.getFragmentVariablesString(), "#define SHADER_COMPONENT_TEXTURE\n"
	                                                "uniform sampler2D textureSampler[5];\n"
	                                                "uniform int numTextures;\n");
	EXPECT_TRUE(texture.getVertexBodyString().empty());
}

// The threshold is written as a stream writes a float by default.
TEST(ShaderComponentTexture, DiscardLineFollowsTheThreshold) {
	// A negative threshold adds no discard line (19 lines); zero or above appends one (20). With
	// six significant digits, 1/3 prints as 0.333333 and 123456789 as 1.23457e+08.
	const struct {
		float threshold;
		const char* lastLine;
	} cases[] = {
	    {-1.f, "}"},
	    {-0.001f, "}"},
	    {0.f, "if(modFrag.a <= 0){discard;}"},
	    {0.5f, "if(modFrag.a <= 0.5){discard;}"},
	    {0.125f, "if(modFrag.a <= 0.125){discard;}"},
	    {1e-7f, "if(modFrag.a <= 1e-07){discard;}"},
	    {1.f / 3.f, "if(modFrag.a <= 0.333333){discard;}"},
	    {123456789.f, "if(modFrag.a <= 1.23457e+08){discard;}"},
	};
	for (const auto& c : cases) {
		ShaderComponentTexture texture(nullptr, c.threshold);
		const std::vector<std::string> body = lines(texture.getFragmentBodyString());
		EXPECT_EQ(body.back(), c.lastLine) << c.threshold;
		EXPECT_EQ(body.size(), c.threshold < 0 ? 19u : 20u) << c.threshold;
	}
}

TEST(ShaderComponentText, DeclaresTheSamplersOnlyWithoutAnEarlierTextureComponent) {
	ComponentShaderBase shader(true);
	ShaderComponentText text(&shader);
	EXPECT_EQ(text.getVertexVariablesString(), "#define SHADER_COMPONENT_TEXT\n");
	// The #ifndef keeps the sampler array and count from being declared twice when a texture
	// component's define comes earlier in the source.
	EXPECT_EQ(text.getFragmentVariablesString(), "#define SHADER_COMPONENT_TEXT\n"
	                                             "#ifndef SHADER_COMPONENT_TEXTURE\n"
	                                             "uniform sampler2D textureSampler[5];\n"
	                                             "uniform int numTextures;\n"
	                                             "#endif\n"
	                                             "uniform vec4 textColor;\n");
	// Alpha is glyph red times textColor.a. With no textures the fragment stays vec4(0), so it is
	// transparent.
	EXPECT_EQ(text.getFragmentBodyString(),
	          "vec4 textModFrag = vec4(0, 0, 0, 0);\n"
	          "if(numTextures > 0){\n"
	          "textModFrag = vec4(textColor.rgb, texture(textureSampler[0], fragUV).r * textColor.a);\n"
	          "}\n");
	EXPECT_EQ(text.getOutColorMod(), "outColor *= textModFrag;\n");
	EXPECT_EQ(text.color, glm::vec4(0.f, 0.f, 0.f, 1.f));
}

// Without a mesh nothing is bound: the count of the last mesh is sent again.
TEST(ShaderComponentTexture, CleanWithoutAMeshSendsTheLastCountAndBindsNothing) {
	UniformRecorder recorder;
	ComponentShaderBase shader(true);
	auto* texture = new ShaderComponentTexture(&shader, -1.f);
	shader.components.push_back(texture);
	texture->load();
	// Set directly, because with no mesh clean has no texture list to count and re-sends the
	// stored count.
	texture->numTextures = 3;
	for (int round = 0; round < 2; ++round) {
		// Reset each round to show that clean marks the shader dirty again every time.
		shader.isDirty = false;
		texture->clean(nullptr, nullptr, nullptr);
		EXPECT_TRUE(shader.isDirty) << "the shader configures everything at its next clean";
		EXPECT_FALSE(texture->isDirty);
	}
	EXPECT_EQ(uploadSummary(), (std::vector<std::string>{"glUniform1i numTextures 3", "glUniform1i numTextures 3"}));

	// Unload resets the count to 0 and both locations to -1.
	texture->unload();
	EXPECT_EQ(texture->numTextures, 0);
	EXPECT_EQ(texture->numTexturesLocation, -1);
	EXPECT_EQ(texture->textureSamplerLocation, -1);
}

TEST(ShaderComponentText, ConfiguringLooksUpAgainAndSendsTheColour) {
	UniformRecorder recorder;
	ComponentShaderBase shader(true);
	auto* text = new ShaderComponentText(&shader);
	shader.components.push_back(text);
	text->load();
	// Load looks up these three names, in this order.
	EXPECT_EQ(UniformRecorder::lookups(), (std::vector<std::string>{"numTextures", "textColor", "textureSampler"}));
	text->color = glm::vec4(0.25f, 0.5f, 0.75f, 0.5f);
	text->numTextures = 2;
	text->configureUniforms(nullptr, nullptr, nullptr);
	// Configuring looks up all three names again, which makes 6 lookups in total.
	EXPECT_EQ(UniformRecorder::lookups().size(), 6u);
	EXPECT_EQ(uploadSummary(),
	          (std::vector<std::string>{"glUniform1i numTextures 2", "glUniform4f textColor 0.25 0.5 0.75 0.5"}));
	text->unload();
	EXPECT_EQ(text->numTextures, 0);
	EXPECT_EQ(text->textColorLocation, -1);
}

// The text component configures itself and then the whole shader, itself included.
TEST(ShaderComponentText, CleanConfiguresItselfThenTheWholeShader) {
	UniformRecorder recorder;
	std::vector<std::string> journal;
	ComponentShaderBase shader(true);
	auto* text = new ShaderComponentText(&shader);
	// The two fakes around the text component show that its clean configures every component of
	// the shader. textColor is sent twice: once by the text component itself and once in the
	// shader's pass.
	shader.components = {new FakeComponent(&shader, "A", &journal), text, new FakeComponent(&shader, "B", &journal)};
	text->color = glm::vec4(1.f);
	text->clean(nullptr, nullptr, nullptr);
	EXPECT_EQ(journal, (std::vector<std::string>{"A configure", "B configure"}));
	size_t colours = 0;
	for (const UniformCall& call : UniformRecorder::uploads()) {
		colours += call.name == "textColor";
	}
	EXPECT_EQ(colours, 2u);
}

// A texture or UV-offset component marks its shader dirty again while it cleans, so every clean
// of the shader configures all of its components, not only the first one.
TEST(ShaderComponentTexture, EveryShaderCleanConfiguresEveryComponent) {
	struct Row {
		const char* component;
		std::function<ShaderComponent*(ComponentShaderBase*)> make;
	};
	const Row rows[] = {
	    {"Texture", [](ComponentShaderBase* s) { return new ShaderComponentTexture(s, -1.f); }},
	    {"UvOffset", [](ComponentShaderBase* s) { return new ShaderComponentUvOffset(s); }},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.component);
		UniformRecorder recorder;
		std::vector<std::string> journal;
		ComponentShaderBase shader(true);
		auto* fake = new FakeComponent(&shader, "A", &journal);
		// The fake starts clean, so its "A configure" can only come from the shader configuring
		// everything, and "A clean" from the shader cleaning each component.
		fake->isDirty = false;
		shader.components = {fake, row.make(&shader)};
		// The second round shows the shader still configures everything: the second component
		// marked it dirty again during the first round.
		for (int round = 0; round < 2; ++round) {
			journal.clear();
			shader.clean(nullptr, nullptr, nullptr);
			EXPECT_EQ(journal, (std::vector<std::string>{"A configure", "A clean"})) << "clean " << round;
		}
	}
}
