/*
 * Compiles a minimal program around the shared light and material declaration snippets and the
 * light loop snippet, and expects no logged error. Each declaration snippet is pasted twice to
 * check that its guard skips the copy.
 */
#include "render/Shader.h"
#include "shader/ShaderVariables.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

// The snippets are valid GLSL where the components put them, and a second copy of a guarded
// declaration block is skipped rather than redeclared.
TEST(ShaderVariablesGL, SnippetsCompileTwiceGuardedAndInsideTheLightLoop) {
	const std::string vertex = "#version 150\nin vec3 aVertexPosition;\nout vec3 fragVert;\n"
	                           "void main(){ fragVert = aVertexPosition; gl_Position = vec4(aVertexPosition, 1.0); }";
	// main declares the locals and the loop index the loop snippet is placed among, and reads
	// numMaterials.
	const std::string fragment = "#version 150\nin vec3 fragVert;\nout vec4 outColor;\n" + lightDeclarationsSnippet +
	                             lightDeclarationsSnippet + materialDeclarationsSnippet + materialDeclarationsSnippet +
	                             "void main(){\n"
	                             "vec3 fragWorldPosition = fragVert;\n"
	                             "float attenuation = 1.0;\n"
	                             "vec3 surfaceToLight = vec3(0);\n"
	                             "for(int i = 0; i < numLights; ++i){\n" +
	                             lightLoopSnippet +
	                             "}\n"
	                             "outColor = vec4(surfaceToLight * attenuation, float(numMaterials));\n"
	                             "}";
	LogCapture log;
	Shader shader;
	shader.setSource(vertex, fragment);
	shader.load();
	// On failure the last log entry is shown, which holds the compiler's message.
	EXPECT_EQ(log.count(Log::Level::Error), 0u) << (log.entries.empty() ? "" : log.entries.back().second);
	EXPECT_GE(shader.numLightsLocation, 0);
	// A location for element 31's coneDirection shows that the lights array reaches index 31 in
	// the linked program.
	EXPECT_GE(glGetUniformLocation(static_cast<GLuint>(shader.programId), "lights[31].coneDirection"), 0);
	shader.unload();
	expectNoGLError("snippets");
}
