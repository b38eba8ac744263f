#include "shader/ShaderComponentDiffuse.h"
#include "UniformRecorder.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/DirectionalLight.h"
#include "render/Shader.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/UniformNameTables.h"

#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The location the tests give "numLights", so the recorder names its uploads.
constexpr GLint numLightsLocation = 1000;

// A composed shader with a Diffuse component, never linked: the recorder stands in for GL.
struct LitShader {
	ComponentShaderBase* shader = new ComponentShaderBase(true);
	ShaderComponentDiffuse* diffuse = new ShaderComponentDiffuse(shader, false);
	RenderOptions options;
	std::vector<Light*> lights;
	std::vector<std::unique_ptr<Light>> owned;

	LitShader() {
		initUniformNameTables();
		shader->components.push_back(diffuse);
		UniformRecorder::locations()["numLights"] = numLightsLocation;
		shader->numLightsLocation = numLightsLocation;
		shader->programId = 5;
		options.shader = shader;
		options.lights = &lights;
	}
	~LitShader() { delete shader; }

	Light* addLight(bool dirty) {
		owned.emplace_back(new Light(2, glm::vec3(0.5f, 0.25f, 1.f), 0.125f, 0.75f, 10.f, 45.f, glm::vec3(0, -1, 0)));
		Light* light = owned.back().get();
		light->lastWorldPos = glm::vec3(1.f, 2.f, 3.f);
		light->lightDirty = dirty;
		lights.push_back(light);
		return light;
	}
};

std::vector<std::string> lookedUpRows(const std::vector<std::string>& names) {
	std::vector<std::string> rows;
	for (size_t i = 0; i < names.size(); i += LightUniformCount) {
		rows.push_back(names[i].substr(0, names[i].find('.')));
	}
	return rows;
}

} // namespace

TEST(ShaderComponentDiffuse, UploadsOnlyTheDirtyLightsIntoTheirOwnSlots) {
	UniformRecorder recorder;
	LitShader lit;
	lit.addLight(false);
	lit.addLight(true);

	configureLights(&lit.options);
	const std::vector<std::string> expectedNames(std::begin(lightUniformNames[1]), std::end(lightUniformNames[1]));
	EXPECT_EQ(UniformRecorder::lookups(), expectedNames);
	const auto& calls = UniformRecorder::uploads();
	ASSERT_EQ(calls.size(), 9u);
	struct Expected {
		const char* name;
		std::vector<float> values;
	};
	const Expected expected[] = {
	    {"numLights", {2}},
	    {"lights[1].type", {2}},
	    {"lights[1].position", {1, 2, 3}},
	    {"lights[1].intensities", {0.5f, 0.25f, 1.f}},
	    {"lights[1].ambientCoefficient", {0.125f}},
	    {"lights[1].attenuation", {0.75f}},
	    {"lights[1].cutoff", {10}},
	    {"lights[1].coneDirection", {0, -1, 0}},
	    {"lights[1].coneAngle", {45}},
	};
	for (size_t i = 0; i < calls.size(); ++i) {
		EXPECT_EQ(calls[i].name, expected[i].name);
		EXPECT_EQ(calls[i].values, expected[i].values) << expected[i].name;
	}
	EXPECT_FALSE(lit.shader->lightsDirty);
	// The lights keep their flags: the scene clears them after drawing.
	EXPECT_TRUE(lit.lights[1]->lightDirty);

	// Later passes of the same frame upload nothing.
	UniformRecorder::clear();
	configureLights(&lit.options);
	EXPECT_TRUE(UniformRecorder::uploads().empty());
}

TEST(ShaderComponentDiffuse, UploadsAtMostOncePerFrameThroughTheShadersClean) {
	UniformRecorder recorder;
	LitShader lit;
	lit.addLight(true);
	MatrixStack stack;

	// The frame's pre-pass, then two meshes drawn with the same shader.
	lit.shader->lightsDirty = true;
	for (int pass = 0; pass < 3; ++pass) {
		lit.shader->clean(&stack, &lit.options, nullptr);
	}
	EXPECT_EQ(UniformRecorder::uploads().size(), 1u + LightUniformCount);

	// Next frame, after the scene cleared the light's flag: only the count goes again.
	lit.lights[0]->lightDirty = false;
	UniformRecorder::clear();
	lit.shader->lightsDirty = true;
	lit.shader->clean(&stack, &lit.options, nullptr);
	lit.shader->clean(&stack, &lit.options, nullptr);
	ASSERT_EQ(UniformRecorder::uploads().size(), 1u);
	EXPECT_EQ(UniformRecorder::uploads()[0].name, "numLights");
	EXPECT_TRUE(UniformRecorder::lookups().empty());
}

TEST(ShaderComponentDiffuse, EmptyMissingAndForeignLightListsUploadNoLight) {
	UniformRecorder recorder;
	LitShader lit;

	configureLights(&lit.options);
	ASSERT_EQ(UniformRecorder::uploads().size(), 1u);
	EXPECT_EQ(UniformRecorder::uploads()[0].values, std::vector<float>{0});

	UniformRecorder::clear();
	lit.shader->lightsDirty = true;
	lit.options.lights = nullptr;
	configureLights(&lit.options);
	EXPECT_TRUE(UniformRecorder::uploads().empty());
	EXPECT_FALSE(lit.shader->lightsDirty);

	// A shader read from files has no light slots to fill.
	Shader plain;
	plain.numLightsLocation = numLightsLocation;
	lit.options.shader = &plain;
	lit.options.lights = &lit.lights;
	lit.addLight(true);
	configureLights(&lit.options);
	EXPECT_TRUE(UniformRecorder::uploads().empty());
}

// The shader's array has 32 slots and its loop runs up to "numLights": more lights than slots
// warn and are cut to the slots there are, so the loop never reads past the array.
TEST(ShaderComponentDiffuse, MoreLightsThanSlotsWarnAndUploadOnlyTheSlots) {
	UniformRecorder recorder;
	LitShader lit;
	for (int i = 0; i < 33; ++i) {
		lit.addLight(true);
	}
	LogCapture log;
	configureLights(&lit.options);
	EXPECT_EQ(log.texts(Log::Level::Warning),
	          std::vector<std::string>{"Number of lights surpasses the max allowed number of lights"});
	const auto& calls = UniformRecorder::uploads();
	ASSERT_FALSE(calls.empty());
	EXPECT_EQ(calls[0].name, "numLights");
	EXPECT_EQ(calls[0].values, std::vector<float>{32});
	std::vector<std::string> rows;
	for (int i = 0; i < 32; ++i) {
		rows.push_back("lights[" + std::to_string(i) + "]");
	}
	EXPECT_EQ(lookedUpRows(UniformRecorder::lookups()), rows);
	EXPECT_EQ(calls.size(), 1u + 32u * LightUniformCount);

	// One warning per upload pass.
	lit.shader->lightsDirty = true;
	configureLights(&lit.options);
	EXPECT_EQ(log.count(Log::Level::Warning), 2u);
}

// The count reaches the program before the warning about the lights left out, and the lights
// after it.
TEST(ShaderComponentDiffuse, TooManyLightsWarnAfterTheCountAndBeforeTheLights) {
	UniformRecorder recorder;
	LitShader lit;
	for (int i = 0; i < 33; ++i) {
		lit.addLight(true);
	}
	std::vector<std::string> uploadedBeforeWarning;
	Log::setSink([&](Log::Level, const std::string&) {
		for (const UniformCall& call : UniformRecorder::uploads()) {
			uploadedBeforeWarning.push_back(call.name);
		}
	});
	configureLights(&lit.options);
	Log::setSink(nullptr);
	EXPECT_EQ(uploadedBeforeWarning, std::vector<std::string>{"numLights"});
}

TEST(ShaderComponentDiffuse, TextsDifferOnlyInTheDiffuseTermWhenDoubleSided) {
	ComponentShaderBase shader(true);
	ShaderComponentDiffuse oneSided(&shader, false);
	ShaderComponentDiffuse twoSided(&shader, true);
	const std::string clamped = "float diffuseCoefficient = max(0.0, dot(normal, surfaceToLight));\n";
	const std::string absolute = "float diffuseCoefficient = abs(dot(normal, surfaceToLight));\n";

	std::string body = oneSided.getFragmentBodyString();
	ASSERT_NE(body.find(clamped), std::string::npos);
	EXPECT_EQ(body.find(absolute), std::string::npos);
	EXPECT_EQ(body.replace(body.find(clamped), clamped.size(), absolute), twoSided.getFragmentBodyString());
	// The light loop's text ends where the ambient term starts, on the same line.
	EXPECT_NE(body.find("}vec3 ambient = vec3(lights[i].ambientCoefficient) * lights[i].intensities;\n"),
	          std::string::npos);
	EXPECT_EQ(body.rfind("}\n#endif\n#endif\n"), body.size() - 16);

	for (ShaderComponentDiffuse* c : {&oneSided, &twoSided}) {
		EXPECT_EQ(c->getVertexVariablesString(), "#define SHADER_COMPONENT_DIFFUSE\n");
		EXPECT_EQ(c->getVertexBodyString(), "");
		EXPECT_EQ(c->getFragmentVariablesString().rfind(
		              "#define SHADER_COMPONENT_DIFFUSE\n#ifndef SHADER_COMPONENT_LIGHT\n", 0),
		          0u);
		EXPECT_EQ(c->getOutColorMod(), "#ifndef SHADER_COMPONENT_BLINN\n#ifndef SHADER_COMPONENT_PHONG\n"
		                               "outColor *= vec4(outDiffuse, 1);\n#endif\n#endif\n");
	}
}

// The lengths of a lit composition's generated stages pin every character of the component's text.
TEST(ShaderComponentDiffuse, LitCompositionHasTheExpectedLengths) {
	ComponentShaderBase shader(true);
	shader.components.push_back(new ShaderComponentMVP(&shader));
	shader.components.push_back(new ShaderComponentDiffuse(&shader, false));
	shader.compileShader();
	EXPECT_EQ(shader.vertexSource.size(), 503u);
	EXPECT_EQ(shader.fragmentSource.size(), 2332u);
}
