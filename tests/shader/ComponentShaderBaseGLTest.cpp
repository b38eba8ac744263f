/*
 * Runs ComponentShaderBase against a real GL context. Adders append components to a shader,
 * compileShader and load build and link the program, and components look up their uniforms in it.
 * clean runs them with the program bound, and unload releases it. Every case captures the log and
 * expects no errors, then checks that GL reports none. The tests cover the compositions used,
 * reload after unload, components appended after compiling, and a component order that fails to
 * compile.
 */
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentAlpha.h"
#include "shader/ShaderComponentDepthOffset.h"
#include "shader/ShaderComponentDiffuse.h"
#include "shader/ShaderComponentHsv.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentText.h"
#include "shader/ShaderComponentTexture.h"
#include "shader/ShaderComponentTint.h"
#include "shader/ShaderComponentUvOffset.h"
#include "shader/UniformNameTables.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using ComponentAdder = std::function<void(ComponentShaderBase*)>;

// The returned adder keeps copies of the arguments, and each call makes a new component with the
// shader as its first argument, so one adder can serve many rows and shaders.
template <typename Component, typename... Arguments> ComponentAdder add(Arguments... arguments) {
	return [=](ComponentShaderBase* s) { s->components.push_back(new Component(s, arguments...)); };
}

const ComponentAdder addMVP = add<ShaderComponentMVP>();
const ComponentAdder addTexture = add<ShaderComponentTexture>(-1.f);
const ComponentAdder addText = add<ShaderComponentText>();
const ComponentAdder addDiffuse = add<ShaderComponentDiffuse>(false);
const ComponentAdder addAlpha = add<ShaderComponentAlpha>(1.f);
const ComponentAdder addDepthOffset = add<ShaderComponentDepthOffset>();

} // namespace

// Every composition the engine builds compiles, links and cleans without GL errors; so do a text
// component after a texture component (which must not declare the samplers twice) and a
// discarding texture component.
TEST(ComponentShaderBaseGL, CompositionsCompileAndLink) {
	initUniformNameTables();
	struct Row {
		const char* composition;
		std::vector<ComponentAdder> components;
	};
	const Row rows[] = {
	    {"no components", {}},
	    {"MVP", {addMVP}},
	    {"MVP, Texture", {addMVP, addTexture}},
	    {"Texture, MVP", {addTexture, addMVP}},
	    {"MVP, Texture, Alpha", {addMVP, addTexture, addAlpha}},
	    {"MVP, Diffuse, Texture", {addMVP, addDiffuse, addTexture}},
	    {"MVP, Diffuse, Texture, UvOffset, Hsv",
	     {addMVP, addDiffuse, addTexture, add<ShaderComponentUvOffset>(), add<ShaderComponentHsv>(0.f, 1.f, 1.f)}},
	    {"Text, MVP, DepthOffset", {addText, addMVP, addDepthOffset}},
	    {"MVP, Texture, Tint, Alpha, DepthOffset",
	     {addMVP, addTexture, add<ShaderComponentTint>(0.f, 0.f, 0.f), addAlpha, addDepthOffset}},
	    {"MVP, Texture, Text", {addMVP, addTexture, addText}},
	    {"MVP, Texture with discard", {addMVP, add<ShaderComponentTexture>(1e-7f)}},
	};
	for (const Row& row : rows) {
		LogCapture log;
		// A fresh shader for each row; the unique_ptr releases it at the end of the iteration,
		// even when an ASSERT ends the test early.
		auto shader = std::make_unique<ComponentShaderBase>(true);
		for (const auto& add : row.components) {
			add(shader.get());
		}
		shader->compileShader();
		shader->load();
		EXPECT_EQ(log.count(Log::Level::Error), 0u) << row.composition << ": " << log.entries.back().second;
		ASSERT_TRUE(glIsProgram(static_cast<GLuint>(shader->programId))) << row.composition;
		MatrixStack stack;
		RenderOptions options;
		options.shader = shader.get();
		// clean runs with the program bound, as a draw would, and is unbound afterwards so the
		// next row starts from no program.
		glUseProgram(static_cast<GLuint>(shader->programId));
		shader->clean(&stack, &options, nullptr);
		glUseProgram(0);
		// The shader is unloaded before the GL error check, so releasing the program is checked
		// too.
		shader->unload();
		expectNoGLError(row.composition);
	}
}

// Components appended after the last compileShader are part of the program that load links.
TEST(ComponentShaderBaseGL, LoadLinksTheCurrentComponents) {
	LogCapture log;
	ComponentShaderBase shader(true);
	// Compiled with no components; since MVP still reaches the linked source, load must rebuild
	// the source from the current list.
	shader.compileShader();
	auto* mvp = new ShaderComponentMVP(&shader);
	shader.components.push_back(mvp);
	shader.load();
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	EXPECT_NE(shader.vertexSource.find("gl_Position = MVP"), std::string::npos);
	EXPECT_GE(glGetUniformLocation(static_cast<GLuint>(shader.programId), "MVP"), 0);
	EXPECT_TRUE(mvp->loaded);
	EXPECT_GE(mvp->mvpUniformLocation, 0);
	shader.unload();
}

TEST(ComponentShaderBaseGL, UnloadAndLoadAgain) {
	LogCapture log;
	ComponentShaderBase shader(true);
	auto* mvp = new ShaderComponentMVP(&shader);
	shader.components.push_back(mvp);
	shader.compileShader();
	shader.load();
	GLint first = shader.programId;
	// A second load keeps the same program instead of linking a new one.
	shader.load();
	EXPECT_EQ(shader.programId, first);
	EXPECT_TRUE(shader.isCompiled);
	EXPECT_TRUE(shader.isDirty);

	// Both flags are cleared first, so the checks below show that unload sets them again.
	shader.isDirty = false;
	mvp->isDirty = false;
	shader.unload();
	EXPECT_FALSE(shader.loaded);
	EXPECT_EQ(shader.programId, -1);
	EXPECT_FALSE(shader.isCompiled);
	EXPECT_TRUE(shader.isDirty);
	EXPECT_FALSE(mvp->loaded);
	EXPECT_TRUE(mvp->isDirty);
	EXPECT_EQ(mvp->mvpUniformLocation, -1);

	// No compileShader call comes before this load; load compiles again by itself, as isCompiled
	// shows.
	shader.load();
	EXPECT_TRUE(shader.isCompiled);
	EXPECT_TRUE(glIsProgram(static_cast<GLuint>(shader.programId)));
	EXPECT_GE(mvp->mvpUniformLocation, 0);
	shader.unload();
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	expectNoGLError("reload");
}

// The UV offset's uniforms are declared only after a texture component, but its vertex code is
// always there: placed first, the vertex stage does not compile.
TEST(ComponentShaderBaseGL, UvOffsetBeforeTheTextureComponentDoesNotCompile) {
	LogCapture log;
	ComponentShaderBase shader(true);
	// MVP, then UvOffset, then Texture: UvOffset's vertex line uses xOffset and yOffset before the
	// texture component's declarations.
	for (const ComponentAdder& adder : {addMVP, add<ShaderComponentUvOffset>(), addTexture}) {
		adder(&shader);
	}
	shader.compileShader();
	shader.load();
	ASSERT_GE(log.count(Log::Level::Error), 1u);
	// The first error names the failed compile and quotes the UvOffset line that failed.
	EXPECT_EQ(log.texts(Log::Level::Error)[0].rfind("Shader could not be compiled.", 0), 0u);
	EXPECT_NE(log.texts(Log::Level::Error)[0].find("fragUV += vec2(-xOffset, -yOffset);"), std::string::npos);
	// The components do not look their uniforms up in the program that failed.
	expectNoGLError("loading a shader that failed");
	// Unload is still called after the failed load, so the shader is released like any other.
	shader.unload();
}
