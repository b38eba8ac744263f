/*
 * Checks Shader state that load does not need: the defaults of a new shader, reading stage files
 * in the constructor, setSource, the static liveShaders list, and the dirty flag that clean and
 * makeDirty drive. CountingShader overrides configureUniforms to count how often clean reaches it.
 * mentions searches the text of every captured log entry, whatever its level.
 */
#include "render/Shader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// The temporary stream closes at the end of the statement, so the file is complete before it is
// read.
void writeText(const std::string& path, const std::string& text) {
	std::ofstream(path) << text;
}

// Counts how often the shader configures its uniforms.
struct CountingShader : Shader {
	int configured = 0;
	// NodeResource can be initialised here only because it is a virtual base, so the most derived
	// class supplies its argument.
	CountingShader() : NodeResource(true) {}
	// The null pointers given to clean come straight here unused.
	void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) override { ++configured; }
};

bool mentions(const LogCapture& log, const std::string& part) {
	for (const auto& entry : log.entries) {
		// entry.second holds the message text, and a match anywhere in it counts.
		if (entry.second.find(part) != std::string::npos) {
			return true;
		}
	}
	return false;
}

} // namespace

TEST(Shader, NewShaderHasNoProgramAndDefinedFlags) {
	Shader shader;
	EXPECT_EQ(shader.programId, -1);
	for (GLint location : {shader.numLightsLocation, shader.aVertexPosition, shader.aVertexColor, shader.aVertexNormals,
	                       shader.aVertexUVs}) {
		EXPECT_EQ(location, -1);
	}
	// A new shader starts dirty, so the first clean configures its uniforms.
	EXPECT_TRUE(shader.isDirty) << "uniforms never configured";
	EXPECT_FALSE(shader.isCompiled);
	EXPECT_FALSE(shader.hasGeometryShader);
	EXPECT_FALSE(shader.loaded);
	EXPECT_TRUE(shader.autoRelease);
	EXPECT_EQ(shader.typeFlags, Node::TypeNode | Node::TypeResource | Node::TypeLoadable);
}

TEST(Shader, FileShaderReadsTheGeometryStageOnlyWhenAsked) {
	writeText("plain.vert", "vertex text");
	writeText("plain.frag", "fragment text");
	{
		LogCapture log;
		// With the geometry flag false, no .geom file is read or mentioned, though none exists
		// yet.
		Shader shader("plain", false, false);
		EXPECT_EQ(shader.vertexSource, "vertex text");
		EXPECT_EQ(shader.fragmentSource, "fragment text");
		EXPECT_FALSE(shader.hasGeometryShader);
		EXPECT_FALSE(shader.autoRelease);
		EXPECT_FALSE(shader.isCompiled);
		EXPECT_TRUE(shader.isDirty);
		EXPECT_EQ(log.count(Log::Level::Error), 0u);
		EXPECT_FALSE(mentions(log, ".geom"));
	}
	// The .geom file is written only now, for the shader that asks for it.
	writeText("plain.geom", "geometry text");
	LogCapture log;
	Shader shader("plain", true, true);
	EXPECT_TRUE(shader.hasGeometryShader);
	EXPECT_EQ(shader.geometrySource, "geometry text");
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
}

TEST(Shader, MissingSourceFileIsReportedAndLeavesTheStageEmpty) {
	LogCapture log;
	// Each missing stage file logs its own error and leaves that stage's source empty, and
	// construction still completes.
	Shader shader("no such shader", false, true);
	EXPECT_TRUE(log.hasError("File \"no such shader.vert\" could not be opened for reading."));
	EXPECT_TRUE(log.hasError("File \"no such shader.frag\" could not be opened for reading."));
	EXPECT_TRUE(shader.vertexSource.empty());
}

TEST(Shader, SetSourceChoosesTheStagesAndMarksDirty) {
	Shader shader;
	// Flags set opposite to what setSource leaves, so each change is visible.
	shader.isCompiled = true;
	shader.isDirty = false;
	// A third source turns the geometry stage on.
	shader.setSource("v", "f", "g");
	EXPECT_TRUE(shader.hasGeometryShader);
	EXPECT_TRUE(shader.isDirty);
	EXPECT_FALSE(shader.isCompiled);
	// Two sources turn it off again.
	shader.setSource("v2", "f2");
	EXPECT_FALSE(shader.hasGeometryShader);
	EXPECT_EQ(shader.vertexSource, "v2");
	EXPECT_EQ(shader.fragmentSource, "f2");
}

TEST(Shader, LiveListKeepsConstructionOrderAndLosesOnlyTheDestroyed) {
	// liveShaders is static and may already hold shaders, so sizes are compared with this starting
	// count.
	size_t before = Shader::liveShaders.size();
	auto a = std::make_unique<Shader>();
	auto b = std::make_unique<Shader>();
	auto c = std::make_unique<Shader>();
	ASSERT_EQ(Shader::liveShaders.size(), before + 3);
	// Shaders are appended in construction order.
	EXPECT_EQ(Shader::liveShaders.back(), c.get());
	// Destroying the middle shader removes only its entry and keeps the others in order.
	b.reset();
	ASSERT_EQ(Shader::liveShaders.size(), before + 2);
	EXPECT_EQ(Shader::liveShaders[before], a.get());
	EXPECT_EQ(Shader::liveShaders[before + 1], c.get());
	a.reset();
	c.reset();
	EXPECT_EQ(Shader::liveShaders.size(), before);
}

TEST(Shader, CleanConfiguresOnlyWhenDirty) {
	CountingShader shader;
	// The first clean configures once and clears isDirty.
	shader.clean(nullptr, nullptr, nullptr);
	EXPECT_EQ(shader.configured, 1);
	EXPECT_FALSE(shader.isDirty);
	// Not dirty, so no second configure.
	shader.clean(nullptr, nullptr, nullptr);
	EXPECT_EQ(shader.configured, 1);
	// makeDirty makes the next clean configure again.
	shader.makeDirty();
	shader.clean(nullptr, nullptr, nullptr);
	EXPECT_EQ(shader.configured, 2);
}
