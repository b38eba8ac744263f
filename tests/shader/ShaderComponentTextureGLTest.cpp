#include "ComposedQuad.h"
#include "core/Transform.h"
#include "render/ProgrammaticTexture.h"
#include "render/QuadMesh.h"
#include "render/TriMesh.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ComponentShaderText.h"
#include "shader/ShaderComponentDepthOffset.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentText.h"
#include "shader/ShaderComponentTexture.h"
#include "shader/ShaderComponentUvOffset.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using rendertest::makeTexture;
using rendertest::Pixel;

namespace {

ComponentShaderBase* texturedShader(bool withUvOffset = false) {
	auto* shader = new ComponentShaderBase(true);
	shader->components = {new ShaderComponentMVP(shader), new ShaderComponentTexture(shader, -1.f)};
	if (withUvOffset) {
		shader->components.push_back(new ShaderComponentUvOffset(shader));
	}
	return shader;
}

GLint uniformInt(ComponentShaderBase* shader, const char* name) {
	GLint value = -1;
	glGetUniformiv(GLuint(shader->programId), glGetUniformLocation(GLuint(shader->programId), name), &value);
	return value;
}

GLuint boundOnUnit(int unit) {
	GLint active = rendertest::getInt(GL_ACTIVE_TEXTURE);
	glActiveTexture(GL_TEXTURE0 + GLenum(unit));
	GLuint name = GLuint(rendertest::getInt(GL_TEXTURE_BINDING_2D));
	glActiveTexture(GLenum(active));
	return name;
}

// A mesh with n one-texel textures of its own.
QuadMesh* meshWithTextures(int n) {
	auto* mesh = new QuadMesh();
	mesh->incrementReferenceCount();
	for (int i = 0; i < n; ++i) {
		mesh->addTexture(makeTexture(1, 1, {static_cast<unsigned char>(40 * i), 0, 0, 255}));
	}
	return mesh;
}

const Pixel red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};

} // namespace

// The first texture colours the quad, times the vertex colour; a UV offset shifts what is sampled.
TEST(ShaderComponentTextureGL, TextureIsSampledTimesTheVertexColour) {
	const Pixel halfGreen{0, 128, 0}, pink{255, 128, 255}, vertexColour{255, 128, 255};
	const struct {
		const char* what;
		bool uvOffset;
		float xOffset;
		bool textured;
		Pixel lowerLeft, lowerRight, upperLeft, upperRight;
	} cases[] = {
	    {"texture", false, 0.f, true, red, halfGreen, blue, pink},
	    {"no texture", false, 0.f, false, vertexColour, vertexColour, vertexColour, vertexColour},
	    {"shifted half a texture", true, 0.5f, true, halfGreen, red, pink, blue},
	    {"shifted a whole texture", true, 1.f, true, red, halfGreen, blue, pink},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		LogCapture log;
		ComposedQuad quad(texturedShader(c.uvOffset), glm::vec4(1.f, 0.5f, 1.f, 1.f));
		if (c.textured) {
			// Bottom row first: red, green; then blue, white.
			quad.mesh->addTexture(
			    makeTexture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
			quad.mesh->load();
		}
		if (c.uvOffset) {
			static_cast<ShaderComponentUvOffset*>(quad.shader->components[2])->xOffset = c.xOffset;
		}
		quad.draw();
		EXPECT_EQ(ComposedQuad::at(0.25f, 0.25f), c.lowerLeft);
		EXPECT_EQ(ComposedQuad::at(0.75f, 0.25f), c.lowerRight);
		EXPECT_EQ(ComposedQuad::at(0.25f, 0.75f), c.upperLeft);
		EXPECT_EQ(ComposedQuad::at(0.75f, 0.75f), c.upperRight);
		EXPECT_TRUE(log.entries.empty()) << log.entries.front().second;
		expectNoGLError(c.what);
	}
}

// The count goes out only when it changes, the bindings at every draw. The sampler array is set
// in one call: the driver keeps only the elements the shader uses (here element 0, the others
// being mixed in with weight 0), and the array's location + 1 is then another uniform, which
// element-by-element writes would overwrite.
TEST(ShaderComponentTextureGL, MeshTexturesGoToConsecutiveUnitsAndTheCountOnlyWhenItChanges) {
	ComposedQuad quad(texturedShader());
	ComponentShaderBase* shader = quad.shader;
	QuadMesh* a = meshWithTextures(2);
	QuadMesh* b = meshWithTextures(2);
	QuadMesh* six = meshWithTextures(6);
	auto drawMesh = [&](MeshInterface* mesh) {
		mesh->configureDefaultVertexAttributes(shader);
		mesh->render(&quad.stack, &quad.options);
	};
	auto expectBound = [&](MeshInterface* mesh) {
		for (size_t i = 0; i < mesh->textures.size(); ++i) {
			EXPECT_EQ(boundOnUnit(int(i)), mesh->textures[i]->textureId) << "unit " << i;
		}
		EXPECT_EQ(rendertest::getInt(GL_ACTIVE_TEXTURE), GLint(GL_TEXTURE0 + mesh->textures.size() - 1))
		    << "the last unit used stays active";
	};

	drawMesh(a);
	EXPECT_EQ(uniformInt(shader, "numTextures"), 2);
	EXPECT_EQ(uniformInt(shader, "textureSampler[0]"), 0);
	expectBound(a);

	// Overwritten behind the component's back: another mesh of two textures leaves it.
	glUniform1i(glGetUniformLocation(GLuint(shader->programId), "numTextures"), 7);
	drawMesh(b);
	EXPECT_EQ(uniformInt(shader, "numTextures"), 7);
	expectBound(b);

	drawMesh(six);
	EXPECT_EQ(uniformInt(shader, "numTextures"), 6);
	EXPECT_EQ(uniformInt(shader, "textureSampler[0]"), 0);
	expectBound(six);

	// The frame's pre-pass has no mesh: the last count goes out again and nothing is bound.
	glUniform1i(glGetUniformLocation(GLuint(shader->programId), "numTextures"), 7);
	glActiveTexture(GL_TEXTURE0);
	glBindTexture(GL_TEXTURE_2D, a->textures[0]->textureId);
	shader->clean(&quad.stack, &quad.options, nullptr);
	EXPECT_EQ(uniformInt(shader, "numTextures"), 6);
	EXPECT_EQ(boundOnUnit(0), a->textures[0]->textureId);
	expectNoGLError("mesh textures");
	for (QuadMesh* mesh : {a, b, six}) {
		mesh->release();
	}
}

// Configured while not loaded (no program to send to), then loaded: the program holds none of
// what was configured, so the first draw sends the count and the sampler units.
TEST(ShaderComponentTextureGL, WhatWasConfiguredBeforeLoadingIsSentToTheLoadedProgram) {
	ComposedQuad quad(texturedShader());
	ComponentShaderBase* shader = quad.shader;
	ShaderComponentTexture* texture = nullptr;
	for (ShaderComponent* component : shader->components) {
		if (auto* found = dynamic_cast<ShaderComponentTexture*>(component)) {
			texture = found;
		}
	}
	ASSERT_NE(texture, nullptr);
	QuadMesh* two = meshWithTextures(2);
	glUseProgram(GLuint(shader->programId));
	texture->unload();
	texture->configureUniforms(&quad.stack, &quad.options, two);
	texture->load();
	glUniform1i(glGetUniformLocation(GLuint(shader->programId), "numTextures"), 7);
	glUniform1i(glGetUniformLocation(GLuint(shader->programId), "textureSampler[0]"), 5);

	two->configureDefaultVertexAttributes(shader);
	two->render(&quad.stack, &quad.options);
	EXPECT_EQ(uniformInt(shader, "numTextures"), 2);
	EXPECT_EQ(uniformInt(shader, "textureSampler[0]"), 0);
	expectNoGLError("configured before loading");
	two->release();
}

// A text fragment takes the text colour with alpha = glyph red x colour alpha, blended here over
// a black or green background; without a glyph texture it is transparent.
TEST(ShaderComponentTextGL, GlyphRedTimesColourAlphaCoversTheBackground) {
	const glm::vec4 black(0.f, 0.f, 0.f, 1.f), greenBackground(0.f, 1.f, 0.f, 1.f);
	const struct {
		const char* what;
		glm::vec4 colour;
		bool glyph;
		glm::vec4 background;
		Pixel fullRed, halfRed;
	} cases[] = {
	    {"opaque colour", {0.2f, 0.4f, 1.f, 1.f}, true, black, {51, 102, 255}, {26, 51, 128}},
	    {"half transparent colour", {0.2f, 0.4f, 1.f, 0.5f}, true, black, {26, 51, 128}, {13, 26, 64}},
	    {"no glyph", {0.2f, 0.4f, 1.f, 1.f}, false, greenBackground, {0, 255, 0}, {0, 255, 0}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		LogCapture log;
		auto* shader = new ComponentShaderText(true);
		ComposedQuad quad(shader);
		if (c.glyph) {
			// Coverage in red only: full on the left, half on the right.
			quad.mesh->addTexture(makeTexture(2, 1, {255, 0, 0, 255, 128, 0, 0, 255}));
			quad.mesh->load();
		}
		shader->textComponent->color = c.colour;
		quad.draw(c.background, true);
		const Pixel left = ComposedQuad::at(0.25f, 0.5f), right = ComposedQuad::at(0.75f, 0.5f);
		for (const auto& [seen, expected] : {std::pair(left, c.fullRed), std::pair(right, c.halfRed)}) {
			EXPECT_NEAR(seen.r, expected.r, 2) << expected;
			EXPECT_NEAR(seen.g, expected.g, 2) << expected;
			EXPECT_NEAR(seen.b, expected.b, 2) << expected;
		}
		EXPECT_TRUE(log.entries.empty()) << log.entries.front().second;
		expectNoGLError(c.what);
	}
}

TEST(ComponentShaderTextGL, IsBuiltCompiledAndLoadedWithTextMatrixAndDepthOffset) {
	LogCapture log;
	ComponentShaderText* shader = new ComponentShaderText(false);
	EXPECT_TRUE(log.entries.empty()) << log.entries.front().second;
	ASSERT_EQ(shader->components.size(), 3u);
	EXPECT_EQ(shader->components[0], shader->textComponent);
	EXPECT_NE(dynamic_cast<ShaderComponentMVP*>(shader->components[1]), nullptr);
	EXPECT_NE(dynamic_cast<ShaderComponentDepthOffset*>(shader->components[2]), nullptr);
	EXPECT_TRUE(shader->isCompiled);
	EXPECT_TRUE(shader->loaded);
	EXPECT_TRUE(shader->autoRelease);
	EXPECT_TRUE(glIsProgram(GLuint(shader->programId)));
	EXPECT_TRUE(shader->textComponent->loaded);
	EXPECT_GE(shader->textComponent->textColorLocation, 0);
	EXPECT_EQ(shader->textComponent->color, glm::vec4(0.f, 0.f, 0.f, 1.f));
	shader->incrementReferenceCount();
	shader->unload();
	shader->release();
	expectNoGLError("text shader");
}

// The mesh behind a renderable is found once per class in a row: whatever classes follow each
// other, each renderable gives its own texture list, and one that is not a mesh gives none.
TEST(ShaderComponentTextureGL, EachRenderableGivesItsOwnTexturesWhateverClassesAlternate) {
	QuadMesh* quad = meshWithTextures(1);
	QuadMesh* otherQuad = meshWithTextures(2);
	auto* triangles = new TriMesh(true);
	triangles->incrementReferenceCount();
	Transform notAMesh;
	const struct {
		NodeRenderable* renderable;
		const std::vector<Texture*>* textures;
	} sequence[] = {
	    {quad, &quad->textures},           {otherQuad, &otherQuad->textures},
	    {triangles, &triangles->textures}, {&notAMesh, nullptr},
	    {quad, &quad->textures},           {&notAMesh, nullptr},
	    {triangles, &triangles->textures}, {nullptr, nullptr},
	    {otherQuad, &otherQuad->textures},
	};
	int step = 0;
	for (const auto& entry : sequence) {
		EXPECT_EQ(ShaderComponentTexture::texturesOf(entry.renderable), entry.textures) << "step " << step++;
	}
	for (MeshInterface* mesh : {static_cast<MeshInterface*>(quad), static_cast<MeshInterface*>(otherQuad),
	                            static_cast<MeshInterface*>(triangles)}) {
		mesh->release();
	}
}
