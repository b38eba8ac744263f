#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using ComponentAdder = std::function<void(ComponentShaderBase*)>;

void addMVP(ComponentShaderBase* s) {
	s->components.push_back(new ShaderComponentMVP(s));
}

} // namespace

// Every composition the engine can build so far compiles, links and cleans without GL errors.
TEST(ComponentShaderBaseGL, CompositionsCompileAndLink) {
	struct Row {
		const char* composition;
		std::vector<ComponentAdder> components;
	};
	const Row rows[] = {
	    {"no components", {}},
	    {"MVP", {addMVP}},
	};
	for (const Row& row : rows) {
		LogCapture log;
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
		glUseProgram(static_cast<GLuint>(shader->programId));
		shader->clean(&stack, &options, nullptr);
		glUseProgram(0);
		shader->unload();
		expectNoGLError(row.composition);
	}
}

// Components appended after the last compileShader are part of the program that load links.
TEST(ComponentShaderBaseGL, LoadLinksTheCurrentComponents) {
	LogCapture log;
	ComponentShaderBase shader(true);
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
	shader.load();
	EXPECT_EQ(shader.programId, first);
	EXPECT_TRUE(shader.isCompiled);
	EXPECT_TRUE(shader.isDirty);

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

	shader.load();
	EXPECT_TRUE(shader.isCompiled);
	EXPECT_TRUE(glIsProgram(static_cast<GLuint>(shader.programId)));
	EXPECT_GE(mvp->mvpUniformLocation, 0);
	shader.unload();
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	expectNoGLError("reload");
}
