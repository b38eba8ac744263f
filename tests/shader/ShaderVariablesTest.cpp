/*
 * Checks the shader source pieces from the header. It checks the exact text of the small syntax
 * strings, and the lengths and last characters of the light, loop and material snippets. It checks
 * the include guards and array sizes the declaration snippets carry. It also checks that a
 * namespace-scope string built from them before main already holds their full contents.
 */
#include "shader/ShaderVariables.h"

#include <gtest/gtest.h>

namespace {

// Read during this file's static initialisation: the vocabulary must already be complete then.
const std::string copiedAtStartUp = lightDeclarationsSnippet + materialDeclarationsSnippet + GLSL_STATEMENT_END;

} // namespace

// The trailing blanks are part of the expected text, so trimming any of them fails here;
// GLSL_ENDIF is expected without one.
TEST(ShaderVariables, SyntaxPiecesKeepTheirBlanks) {
	EXPECT_EQ(GLSL_STATEMENT_END, ";\n");
	EXPECT_EQ(GLSL_DEFINE, "#define ");
	EXPECT_EQ(GLSL_IFDEF, "#ifdef ");
	EXPECT_EQ(GLSL_IFNDEF, "#ifndef ");
	EXPECT_EQ(GLSL_ENDIF, "#endif");
	EXPECT_EQ(GLSL_MATERIAL_TYPE, "materials[].materialType");
	EXPECT_TRUE(GLSL_EMPTY.empty());
}

// Each Row holds a reference to the snippet itself, so the sizes and endings are read from the
// live strings rather than copies.
TEST(ShaderVariables, SnippetLengthsAndEndings) {
	struct Row {
		const char* name;
		const std::string& text;
		size_t length;
		char last;
	};
	const Row rows[] = {
	    {"light declarations", lightDeclarationsSnippet, 283, '\n'},
	    {"light loop", lightLoopSnippet, 791, '}'},
	    {"material declarations", materialDeclarationsSnippet, 191, '\n'},
	};
	for (const Row& row : rows) {
		EXPECT_EQ(row.text.size(), row.length) << row.name;
		// Stops this row's checks before back() is called on an empty snippet, which has no last
		// character.
		ASSERT_FALSE(row.text.empty()) << row.name;
		EXPECT_EQ(row.text.back(), row.last) << row.name;
	}
}

TEST(ShaderVariables, DeclarationSnippetsAreGuardedAndSized) {
	// rfind starting at position 0 can only match at the very start, so this checks that the light
	// snippet begins with its guard and struct opening.
	EXPECT_EQ(lightDeclarationsSnippet.rfind("#ifndef SHADER_COMPONENT_LIGHT\n#define SHADER_COMPONENT_LIGHT\n"
	                                         "struct Light{\n\tint type;\n",
	                                         0),
	          0u);
	// The closing part with the 32-element array may sit anywhere after the members, so plain find
	// is enough.
	EXPECT_NE(lightDeclarationsSnippet.find("\tvec3  coneDirection;\n};\n"
	                                        "uniform Light lights[32];\nuniform int numLights;\n#endif\n"),
	          std::string::npos);
	EXPECT_EQ(materialDeclarationsSnippet, "#ifndef SHADER_COMPONENT_MATERIAL\n"
	                                       "#define SHADER_COMPONENT_MATERIAL\n"
	                                       "struct Material{\n"
	                                       "\tfloat shininess;\n"
	                                       "\tvec3 specularColor;\n"
	                                       "};\n"
	                                       "uniform Material materials[5];\n"
	                                       "uniform int numMaterials;\n"
	                                       "#endif\n");
}

TEST(ShaderVariables, AreCompleteForOtherFilesStartUp) {
	// Equality with the same sum built now shows nothing was missing when the first copy was made;
	// its size is 283 + 191 + 2 = 476.
	EXPECT_EQ(copiedAtStartUp, lightDeclarationsSnippet + materialDeclarationsSnippet + ";\n");
	EXPECT_EQ(copiedAtStartUp.size(), 283u + 191u + 2u);
}
