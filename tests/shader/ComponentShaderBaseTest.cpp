/*
 * Tests how ComponentShaderBase assembles vertex, fragment and geometry texts from its component
 * list, and how it handles flags, cleaning, ownership and registration. compose() and the inline
 * setups push components straight into the shader's components vector and then call
 * compileShader(), so the order of the list becomes the order of the contributions. Tests either
 * compare the generated texts whole or locate the FakeComponent comment lines inside them with
 * find(). The clean and destruction tests pass a shared journal to each FakeComponent and compare
 * the order of the recorded entries.
 */
#include "shader/ComponentShaderBase.h"
#include "FakeComponent.h"
#include "shader/GeometryComponent.h"
#include "shader/ShaderComponentMVP.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// The exact vertex text produced with no components, compared character by character. Any change
// to the generator's fixed vertex lines must be made here and in the lengths table.
const std::string emptyVertexText = "#version 150\n"
                                    "in vec3 aVertexPosition;\n"
                                    "in vec3 aVertexNormals;\n"
                                    "in vec4 aVertexColor;\n"
                                    "in vec2 aVertexUVs;\n"
                                    "out vec3 fragVert;\n"
                                    "out vec3 fragNormal;\n"
                                    "out vec4 fragColor;\n"
                                    "out vec2 fragUV;\n"
                                    "void main(){\n"
                                    "\tfragVert= aVertexPosition;\n"
                                    "\tfragNormal = aVertexNormals;\n"
                                    "\tfragColor= aVertexColor;\n"
                                    "\tfragUV = aVertexUVs;\n"
                                    "}";

// The fixed fragment body always writes outColor = vec4(1). Component fragment bodies land between
// the modFrag line and that line, and colour modifiers land after it.
const std::string emptyFragmentText = "#version 150\n"
                                      "in vec3 fragVert;\n"
                                      "in vec3 fragNormal;\n"
                                      "in vec4 fragColor;\n"
                                      "in vec2 fragUV;\n"
                                      "out vec4 outColor;\n"
                                      "void main(){\n"
                                      "vec4 modFrag = fragColor;\n"
                                      "outColor = vec4(1);\n"
                                      "}";

// Both stages get this block from the MVP component, placed directly before "void main(){".
const std::string mvpDeclarations = "#define SHADER_COMPONENT_MVP\n"
                                    "uniform mat4 modelMat;\n"
                                    "uniform mat4 viewMat;\n"
                                    "uniform mat4 projectionMat;\n"
                                    "uniform mat4 MVP;\n";

// The MVP component's vertex body line, expected as the last line before the closing brace.
const std::string positionLine = "\tgl_Position = MVP * vec4(aVertexPosition, 1.0);\n";

// A geometry stage contributor with recognisable texts.
struct FakeGeometry : GeometryComponent {
	// Counts the clean calls that the shader forwards to its geometryComponent.
	int cleans = 0;
	std::string getGeometryShader() override { return "// geometry stage"; }
	std::string getVertexVariablesString() override { return "// geometry declarations\n"; }
	std::string getVertexBodyEndString() override { return "// geometry body end\n"; }
	void clean(MatrixStack*, RenderOptions*, NodeRenderable*) override { ++cleans; }
};

using ComponentAdder = std::function<void(ComponentShaderBase*)>;

// The component is pushed as a raw pointer and the shader deletes it, as
// DestroysItsComponentsLastFirst checks.
ComponentAdder mvp() {
	return [](ComponentShaderBase* s) { s->components.push_back(new ShaderComponentMVP(s)); };
}

// Adders run in list order before compileShader(), so their order is the component order. The
// shader is compiled to text but never loaded.
std::unique_ptr<ComponentShaderBase> compose(const std::vector<ComponentAdder>& adders) {
	auto shader = std::make_unique<ComponentShaderBase>(true);
	for (const auto& add : adders) {
		add(shader.get());
	}
	shader->compileShader();
	return shader;
}

// Where each of the five places of a component with this tag lands.
struct Places {
	// Each field is an offset from std::string::find, or npos when the text is absent.
	size_t vertexDeclarations, fragmentDeclarations, vertexBody, fragmentBody, colourModifier;
};

// Tags must differ so that one component's lines are never found for another.
Places placesOf(ComponentShaderBase& shader, const std::string& tag) {
	const std::string& v = shader.vertexSource;
	const std::string& f = shader.fragmentSource;
	return {v.find(FakeComponent::text(tag, "vertex declarations")),
	        f.find(FakeComponent::text(tag, "fragment declarations")), v.find(FakeComponent::text(tag, "vertex body")),
	        f.find(FakeComponent::text(tag, "fragment body")), f.find(FakeComponent::text(tag, "colour modifier"))};
}

} // namespace

TEST(ComponentShaderBase, EmptyCompositionGivesTheFixedLinesOnly) {
	auto shader = compose({});
	EXPECT_EQ(shader->vertexSource, emptyVertexText);
	EXPECT_EQ(shader->fragmentSource, emptyFragmentText);
	EXPECT_FALSE(shader->hasGeometryShader);
	EXPECT_TRUE(shader->geometrySource.empty());
}

// Lengths of the generated texts of the compositions the engine builds. Compositions join this
// table as their components are built.
TEST(ComponentShaderBase, GeneratedTextLengths) {
	// vertexLength and fragmentLength are exact sizes, so a change of even one character in the
	// generated text breaks the row.
	struct Row {
		const char* composition;
		std::vector<ComponentAdder> components;
		size_t vertexLength;
		size_t fragmentLength;
	};
	// The "no components" row must agree with the sizes of emptyVertexText and emptyFragmentText,
	// because EmptyCompositionGivesTheFixedLinesOnly compares those texts whole.
	const Row rows[] = {
	    {"no components", {}, 301, 165},
	    {"MVP", {mvp()}, 470, 285},
	};
	for (const Row& row : rows) {
		auto shader = compose(row.components);
		EXPECT_EQ(shader->vertexSource.size(), row.vertexLength) << row.composition;
		EXPECT_EQ(shader->fragmentSource.size(), row.fragmentLength) << row.composition;
	}
}

TEST(ComponentShaderBase, ComponentsContributeInListOrderInAllFivePlaces) {
	// Running the test a second time with the tags swapped shows that output order follows list
	// order, not tag names.
	for (bool swapped : {false, true}) {
		ComponentShaderBase shader(true);
		std::string first = swapped ? "B" : "A";
		std::string second = swapped ? "A" : "B";
		shader.components.push_back(new FakeComponent(&shader, first, nullptr));
		shader.components.push_back(new FakeComponent(&shader, second, nullptr));
		shader.compileShader();
		Places a = placesOf(shader, first);
		Places b = placesOf(shader, second);
		for (size_t p :
		     {a.vertexDeclarations, a.fragmentDeclarations, a.vertexBody, a.fragmentBody, a.colourModifier}) {
			// ASSERT stops the test here, because npos is the largest size_t and would otherwise
			// pass some of the comparisons below.
			ASSERT_NE(p, std::string::npos);
		}
		EXPECT_LT(a.vertexDeclarations, b.vertexDeclarations) << first;
		EXPECT_LT(a.fragmentDeclarations, b.fragmentDeclarations) << first;
		EXPECT_LT(a.vertexBody, b.vertexBody) << first;
		EXPECT_LT(a.fragmentBody, b.fragmentBody) << first;
		EXPECT_LT(a.colourModifier, b.colourModifier) << first;
		// And each place sits where it belongs among the fixed lines.
		EXPECT_LT(b.vertexDeclarations, shader.vertexSource.find("void main(){"));
		EXPECT_GT(a.vertexBody, shader.vertexSource.find("\tfragUV = aVertexUVs;\n"));
		EXPECT_LT(b.fragmentDeclarations, shader.fragmentSource.find("void main(){"));
		EXPECT_GT(a.fragmentBody, shader.fragmentSource.find("vec4 modFrag = fragColor;\n"));
		EXPECT_LT(b.fragmentBody, shader.fragmentSource.find("outColor = vec4(1);\n"));
		EXPECT_GT(a.colourModifier, shader.fragmentSource.find("outColor = vec4(1);\n"));
	}
}

TEST(ComponentShaderBase, MatrixComponentAloneAddsItsDeclarationsAndPosition) {
	auto shader = compose({mvp()});
	const std::string& v = shader->vertexSource;
	// The last positionLine.size() + 1 characters are the position line plus the closing brace, so
	// nothing follows the line but "}".
	EXPECT_EQ(v.substr(v.size() - positionLine.size() - 1), positionLine + "}");
	EXPECT_NE(v.find("out vec2 fragUV;\n" + mvpDeclarations + "void main(){\n"), std::string::npos);
	std::string expectedFragment = emptyFragmentText;
	// The MVP component adds only declarations to the fragment stage, so the expected text is the
	// empty fragment with mvpDeclarations inserted before main.
	expectedFragment.insert(expectedFragment.find("void main(){"), mvpDeclarations);
	EXPECT_EQ(shader->fragmentSource, expectedFragment);
}

TEST(ComponentShaderBase, CompilingMarksCompiledAndDirtyAndNewSourcesClearIt) {
	ComponentShaderBase shader(true);
	EXPECT_FALSE(shader.isCompiled);
	EXPECT_TRUE(shader.lightsDirty);
	EXPECT_TRUE(shader.autoRelease);
	EXPECT_FALSE(shader.loaded);
	// isDirty is cleared first, so the check after compiling shows that compileShader() itself
	// sets it.
	shader.isDirty = false;
	shader.compileShader();
	EXPECT_TRUE(shader.isCompiled);
	EXPECT_TRUE(shader.isDirty);
	// Giving the shader new sources drops the compiled state.
	shader.setSource("a", "b");
	EXPECT_FALSE(shader.isCompiled);

	ComponentShaderBase notAsked(false);
	// Even with false passed to the constructor, autoRelease still comes out true.
	EXPECT_TRUE(notAsked.autoRelease) << "a composed shader is always auto-release";
}

TEST(ComponentShaderBase, GeometryComponentRenamesVertexOutputsAndAddsAStage) {
	FakeGeometry geometry;
	ComponentShaderBase shader(true);
	shader.geometryComponent = &geometry;
	shader.components.push_back(new FakeComponent(&shader, "A", nullptr));
	shader.compileShader();
	const std::string& v = shader.vertexSource;
	for (const char* line :
	     {"out vec3 fragVertGeo;\n", "out vec3 fragNormalGeo;\n", "out vec4 fragColorGeo;\n", "out vec2 fragUVGeo;\n",
	      "\tfragVertGeo= aVertexPosition;\n", "\tfragNormalGeo = aVertexNormals;\n", "\tfragColorGeo= aVertexColor;\n",
	      "\tfragUVGeo = aVertexUVs;\n"}) {
		EXPECT_NE(v.find(line), std::string::npos) << line;
	}
	EXPECT_LT(v.find("// geometry declarations\n"), v.find(FakeComponent::text("A", "vertex declarations")));
	// 22 is the length of "// geometry body end\n}". The geometry component's body end is the last
	// text before the closing brace.
	EXPECT_EQ(v.substr(v.size() - 22), "// geometry body end\n}");
	// The Geo suffix renames only the vertex outputs, and the fragment inputs keep their plain
	// names.
	EXPECT_EQ(shader.fragmentSource.find("Geo"), std::string::npos);
	EXPECT_TRUE(shader.hasGeometryShader);
	EXPECT_EQ(shader.geometrySource, "// geometry stage");
	EXPECT_TRUE(shader.isCompiled);

	// The shader's clean passes on to the geometry component exactly once.
	shader.clean(nullptr, nullptr, nullptr);
	EXPECT_EQ(geometry.cleans, 1);

	// Clearing geometryComponent and recompiling removes both the stage and the renamed outputs.
	shader.geometryComponent = nullptr;
	shader.compileShader();
	EXPECT_FALSE(shader.hasGeometryShader);
	EXPECT_EQ(shader.vertexSource.find("Geo"), std::string::npos);
}

TEST(ComponentShaderBase, DirtyCleanConfiguresEveryComponentOnceBeforeAnyComponentCleans) {
	std::vector<std::string> journal;
	ComponentShaderBase shader(true);
	auto* a = new FakeComponent(&shader, "A", &journal);
	auto* b = new FakeComponent(&shader, "B", &journal);
	shader.components = {a, b};
	// Components start clean, so in the first round only the shader's own dirty flag triggers
	// configuring.
	a->isDirty = false;
	b->isDirty = false;
	shader.compileShader();

	shader.clean(nullptr, nullptr, nullptr);
	// A dirty shader configures every component in list order, then cleans each component, and
	// afterwards clears its own isDirty.
	EXPECT_EQ(journal, (std::vector<std::string>{"A configure", "B configure", "A clean", "B clean"}));
	EXPECT_FALSE(shader.isDirty);

	journal.clear();
	shader.clean(nullptr, nullptr, nullptr);
	// Once the shader is no longer dirty, clean only forwards to the components and configures
	// nothing.
	EXPECT_EQ(journal, (std::vector<std::string>{"A clean", "B clean"}));

	// A component marked dirty marks its shader too: everything is configured again, and the
	// component's own clean then configures it once more.
	journal.clear();
	a->makeDirty();
	EXPECT_TRUE(shader.isDirty);
	shader.clean(nullptr, nullptr, nullptr);
	// B stays clean, so its clean configures nothing more.
	EXPECT_EQ(journal, (std::vector<std::string>{"A configure", "B configure", "A clean", "A configure", "B clean"}));
}

TEST(ComponentShaderBase, DestroysItsComponentsLastFirst) {
	std::vector<std::string> journal;
	{
		ComponentShaderBase shader(true);
		for (const char* tag : {"A", "B", "C"}) {
			shader.components.push_back(new FakeComponent(&shader, tag, &journal));
		}
	}
	// Components are deleted in reverse list order.
	EXPECT_EQ(journal, (std::vector<std::string>{"C destroyed", "B destroyed", "A destroyed"}));
}

TEST(ComponentShaderBase, IsNotCopyable) {
	// These are compile-time checks, and SUCCEED only marks the test as run.
	static_assert(!std::is_copy_constructible<ComponentShaderBase>::value, "owns its components");
	static_assert(!std::is_copy_assignable<ComponentShaderBase>::value, "owns its components");
	SUCCEED();
}

TEST(ComponentShaderBase, IsListedAmongTheLiveShaders) {
	auto shader = std::make_unique<ComponentShaderBase>(true);
	// Construction appends the shader to Shader::liveShaders, and destruction removes it, which
	// the find after reset checks.
	ASSERT_FALSE(Shader::liveShaders.empty());
	EXPECT_EQ(Shader::liveShaders.back(), shader.get());
	EXPECT_NE(dynamic_cast<ComponentShaderBase*>(Shader::liveShaders.back()), nullptr);
	Shader* raw = shader.get();
	shader.reset();
	EXPECT_EQ(std::find(Shader::liveShaders.begin(), Shader::liveShaders.end(), raw), Shader::liveShaders.end());
}
