/*
 * Runs Shader against a live GL context: each test writes stage files or hands source text to
 * setSource, then calls load and unload and checks the program id, the attribute and uniform
 * locations, the flags, and the errors that LogCapture collects meanwhile. The tests show that
 * load does nothing while loaded is set, so new sources reach GL only after unload. After a failed
 * compile or link, loaded stays set and the locations stay -1. Each test ends with
 * expectNoGLError, so GL errors raised during unload count as well.
 */
#include "render/Shader.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Every input feeds an output, so the linker keeps all four attributes active and each gets a
// location of 0 or more.
const std::string vertexText = "#version 150\n"
                               "in vec3 aVertexPosition;\n"
                               "in vec4 aVertexColor;\n"
                               "in vec3 aVertexNormals;\n"
                               "in vec2 aVertexUVs;\n"
                               "out vec4 colour;\n"
                               "void main(){\n"
                               "\tcolour = aVertexColor + vec4(aVertexNormals, aVertexUVs.x) + vec4(aVertexUVs.y);\n"
                               "\tgl_Position = vec4(aVertexPosition, 1.0);\n"
                               "}";
// numLights is used in the result, so the uniform stays active and its location is found.
const std::string fragmentText = "#version 150\n"
                                 "in vec4 colour;\n"
                                 "uniform int numLights;\n"
                                 "out vec4 outColor;\n"
                                 "void main(){ outColor = colour * float(numLights); }";
// max_vertices = 3 is the value the geometry test reads back with GL_GEOMETRY_VERTICES_OUT.
const std::string passThroughGeometry = "#version 150\n"
                                        "layout(triangles) in;\n"
                                        "layout(triangle_strip, max_vertices = 3) out;\n"
                                        "in vec4 colour[];\n"
                                        "out vec4 geometryColour;\n"
                                        "void main(){\n"
                                        "\tfor(int i = 0; i < 3; ++i){\n"
                                        "\t\tgl_Position = gl_in[i].gl_Position;\n"
                                        "\t\tgeometryColour = colour[i];\n"
                                        "\t\tEmitVertex();\n"
                                        "\t}\n"
                                        "\tEndPrimitive();\n"
                                        "}";
// With a geometry stage, the fragment stage reads geometryColour, the geometry stage's output, in
// place of the vertex stage's colour.
const std::string geometryFragmentText = "#version 150\n"
                                         "in vec4 geometryColour;\n"
                                         "out vec4 outColor;\n"
                                         "void main(){ outColor = geometryColour; }";

// Writes the stage files of a shader read from base; an empty geometry text writes no ".geom".
void writeStages(const std::string& base, const std::string& vertex, const std::string& fragment,
                 const std::string& geometry = "") {
	// Each temporary stream closes at the end of its statement, so the file is complete before a
	// Shader constructor reads it.
	std::ofstream(base + ".vert") << vertex;
	std::ofstream(base + ".frag") << fragment;
	if (!geometry.empty()) {
		std::ofstream(base + ".geom") << geometry;
	}
}

// rfind starting at position 0 looks only at the start, so this is true exactly when text begins
// with prefix.
bool startsWith(const std::string& text, const std::string& prefix) {
	return text.rfind(prefix, 0) == 0;
}

} // namespace

TEST(ShaderGL, FileShaderLinksAndCachesTheLocations) {
	writeStages("lit", vertexText, fragmentText);
	LogCapture log;
	// The second argument asks for a geometry stage and the third sets autoRelease, as ShaderTest
	// shows.
	Shader shader("lit", false, true);
	shader.load();
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	// An ASSERT, so the test stops before -1 would be cast to GLuint below.
	ASSERT_NE(shader.programId, -1);
	EXPECT_TRUE(glIsProgram(static_cast<GLuint>(shader.programId)));
	EXPECT_TRUE(shader.loaded);
	// Position sits at 0, where immediate-mode glVertex feeds a program.
	EXPECT_EQ(shader.aVertexPosition, 0);
	// Drivers choose these numbers, so the test checks only that each one was found.
	for (GLint location : {shader.aVertexColor, shader.aVertexNormals, shader.aVertexUVs, shader.numLightsLocation}) {
		EXPECT_GE(location, 0);
	}
	EXPECT_NE(shader.aVertexColor, shader.aVertexNormals);
	EXPECT_FALSE(shader.isCompiled) << "a shader read from files is never marked compiled";

	// The second load is guarded by loaded and must keep the same program.
	GLint before = shader.programId;
	shader.load();
	EXPECT_EQ(shader.programId, before) << "loading again builds nothing";
	shader.unload();
	expectNoGLError("file shader");
}

TEST(ShaderGL, GeometryStageFromFilesJoinsTheProgram) {
	// A base name with spaces gives files like "lit with geometry.vert".
	writeStages("lit with geometry", vertexText, geometryFragmentText, passThroughGeometry);
	LogCapture log;
	Shader shader("lit with geometry", true, true);
	shader.load();
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	ASSERT_NE(shader.programId, -1);
	// Only a program with a geometry stage answers this query without an error.
	GLint verticesOut = 0;
	// The query succeeds only if the .geom file was read and attached.
	glGetProgramiv(static_cast<GLuint>(shader.programId), GL_GEOMETRY_VERTICES_OUT, &verticesOut);
	EXPECT_EQ(verticesOut, 3);
	shader.unload();
	expectNoGLError("geometry shader");
}

TEST(ShaderGL, NewSourcesReachTheProgramOnlyAfterUnloadAndLoad) {
	LogCapture log;
	Shader shader;
	shader.setSource(vertexText, fragmentText);
	shader.load();
	ASSERT_GE(shader.numLightsLocation, 0);

	const std::string unlit = "#version 150\nout vec4 outColor;\nvoid main(){ outColor = vec4(1); }";
	// The shader is still loaded, so this load builds nothing and the old fragment stage, with
	// numLights, stays in the program.
	shader.setSource(vertexText, unlit);
	shader.load();
	EXPECT_GE(glGetUniformLocation(static_cast<GLuint>(shader.programId), "numLights"), 0);

	GLuint oldProgram = static_cast<GLuint>(shader.programId);
	// Cleared by hand so the check after unload shows that unload sets it again.
	shader.isDirty = false;
	shader.unload();
	EXPECT_EQ(shader.programId, -1);
	// Unload resets every cached location to -1, so a stale one cannot reach the next program.
	for (GLint location : {shader.numLightsLocation, shader.aVertexPosition, shader.aVertexColor, shader.aVertexNormals,
	                       shader.aVertexUVs}) {
		EXPECT_EQ(location, -1);
	}
	EXPECT_TRUE(shader.isDirty);
	EXPECT_FALSE(shader.isCompiled);
	EXPECT_FALSE(shader.loaded);
	EXPECT_FALSE(glIsProgram(oldProgram));

	// Only now is the unlit fragment stage compiled and linked.
	shader.load();
	EXPECT_EQ(shader.numLightsLocation, -1) << "the new fragment stage has no light count";
	shader.unload();
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	expectNoGLError("reload");
}

TEST(ShaderGL, StageThatDoesNotCompileIsReportedWithItsSourceAndLog) {
	// The vertex stage fails to compile, while the fragment stage is valid.
	const std::string broken = "#version 150\nvoid main(){ this is not glsl }";
	LogCapture log;
	Shader shader;
	shader.setSource(broken, fragmentText);
	shader.load();
	std::vector<std::string> errors = log.texts(Log::Level::Error);
	// One compile error for the broken stage, then one error for the program that could not be
	// loaded.
	ASSERT_EQ(errors.size(), 2u);
	// Expected layout: the message, a blank line, the stage source, a blank line, a tab, then the
	// compiler's log.
	const std::string head = "Shader could not be compiled.\n\n" + broken + "\n\n\t";
	EXPECT_TRUE(startsWith(errors[0], head)) << errors[0];
	EXPECT_GT(errors[0].size(), head.size()) << "the compiler's log follows";
	// The fragment stage alone would link in the compatibility profile; the shader still failed.
	EXPECT_TRUE(startsWith(errors[1], "Shader could not be loaded")) << errors[1];
	// loaded stays set after the failure, so a later load changes nothing until unload.
	EXPECT_TRUE(shader.loaded);
	EXPECT_EQ(shader.numLightsLocation, -1);
	EXPECT_EQ(shader.aVertexPosition, -1);
	// The failed stage never reaches attach, detach or delete, which would raise GL errors.
	expectNoGLError("failed stage");

	// programId keeps the number of the program deleted after the failure.
	GLint deleted = shader.programId;
	EXPECT_FALSE(glIsProgram(static_cast<GLuint>(deleted)));
	log.clear();
	shader.unload();
	// Unloading a deleted program logs this one error and leaves programId as it was.
	EXPECT_EQ(log.texts(Log::Level::Error), std::vector<std::string>{"not actually a shader?"});
	EXPECT_EQ(shader.programId, deleted);
	EXPECT_FALSE(shader.loaded);
	expectNoGLError("unload after failure");
}

TEST(ShaderGL, ProgramThatDoesNotLinkIsReportedWithItsLog) {
	// The vertex stage outputs shared as vec3 and the fragment stage reads it as vec4, so each
	// compiles alone but linking fails.
	const std::string vertex = "#version 150\nin vec3 aVertexPosition;\nout vec3 shared;\n"
	                           "void main(){ shared = aVertexPosition; gl_Position = vec4(shared, 1.0); }";
	const std::string fragment = "#version 150\nin vec4 shared;\nout vec4 outColor;\n"
	                             "void main(){ outColor = shared; }";
	LogCapture log;
	Shader shader;
	shader.setSource(vertex, fragment);
	shader.load();
	std::vector<std::string> errors = log.texts(Log::Level::Error);
	// Only the link error: both stages compiled.
	ASSERT_EQ(errors.size(), 1u);
	EXPECT_TRUE(startsWith(errors[0], "Shader could not be loaded")) << errors[0];
	// The link log follows the fixed message.
	EXPECT_GT(errors[0].size(), std::string("Shader could not be loaded").size());
	EXPECT_FALSE(glIsProgram(static_cast<GLuint>(shader.programId)));
	EXPECT_EQ(shader.aVertexPosition, -1);
	shader.unload();
	expectNoGLError("link failure");
}
