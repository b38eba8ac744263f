#include "render/ProgrammaticTexture.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ComponentShaderText.h"
#include "shader/ShaderComponentDepthOffset.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentText.h"
#include "shader/ShaderComponentTexture.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A loaded composed shader (MVP, Texture) whose fragment stage reads all five samplers.
struct TexturedShader {
	ComponentShaderBase* shader = new ComponentShaderBase(true);
	ShaderComponentTexture* texture = new ShaderComponentTexture(shader, -1.f);
	TexturedShader() {
		shader->components = {new ShaderComponentMVP(shader), texture};
		shader->compileShader();
		shader->load();
		glUseProgram(GLuint(shader->programId));
	}
	~TexturedShader() {
		glUseProgram(0);
		shader->unload();
		delete shader;
	}
	GLint uniform(const std::string& name) {
		GLint value = -1;
		glGetUniformiv(GLuint(shader->programId), glGetUniformLocation(GLuint(shader->programId), name.c_str()),
		               &value);
		return value;
	}
};

std::unique_ptr<ProgrammaticTexture> onePixelTexture(unsigned char red) {
	auto texture = std::make_unique<ProgrammaticTexture>(false);
	texture->width = texture->height = 1;
	texture->channels = 4;
	auto* pixels = static_cast<unsigned char*>(std::malloc(4));
	pixels[0] = red;
	pixels[1] = pixels[2] = 0;
	pixels[3] = 255;
	texture->setData(pixels);
	return texture;
}

GLuint boundOnUnit(int unit) {
	GLint name = 0;
	glActiveTexture(GL_TEXTURE0 + GLenum(unit));
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
	return GLuint(name);
}

} // namespace

// The samplers are set through one array call: the driver keeps only the elements the shader
// uses (here only element 0, as the others are mixed in with weight 0), and the array's
// location + 1 is then another uniform, which element-by-element writes would overwrite.
TEST(ShaderComponentTextureGL, BindsTexturesToConsecutiveUnitsAndPointsTheSamplersAtThem) {
	TexturedShader s;
	std::vector<std::unique_ptr<ProgrammaticTexture>> owned;
	std::vector<Texture*> textures;
	for (int i = 0; i < 6; ++i) {
		owned.push_back(onePixelTexture(static_cast<unsigned char>(10 * i)));
		textures.push_back(owned.back().get());
	}
	for (size_t count : {2u, 6u}) {
		SCOPED_TRACE(count);
		std::vector<Texture*> list(textures.begin(), textures.begin() + count);
		for (int unit = 0; unit < 6; ++unit) {
			glActiveTexture(GL_TEXTURE0 + GLenum(unit));
			glBindTexture(GL_TEXTURE_2D, 0);
		}
		ShaderComponentTexture::bindTextures(&list, s.texture->numTexturesLocation, s.texture->textureSamplerLocation,
		                                     s.texture->numTextures);
		GLint active = 0;
		glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
		EXPECT_EQ(active, GLint(GL_TEXTURE0 + count - 1)) << "the last unit used stays active";
		EXPECT_EQ(s.uniform("numTextures"), GLint(count));
		EXPECT_EQ(s.texture->numTextures, GLint(count));
		for (size_t i = 0; i < count; ++i) {
			EXPECT_EQ(boundOnUnit(int(i)), list[i]->textureId) << "unit " << i;
		}
		EXPECT_EQ(s.uniform("textureSampler[0]"), 0);
		for (size_t i = 1; i < std::min<size_t>(count, 5); ++i) {
			const std::string element = "textureSampler[" + std::to_string(i) + "]";
			if (glGetUniformLocation(GLuint(s.shader->programId), element.c_str()) >= 0) {
				EXPECT_EQ(s.uniform(element), GLint(i)) << element;
			}
		}
		expectNoGLError("bind");
	}
}

// The count is sent only when it changes; the bindings are renewed every time.
TEST(ShaderComponentTextureGL, SameCountIsNotSentAgain) {
	TexturedShader s;
	auto a = onePixelTexture(1), b = onePixelTexture(2), c = onePixelTexture(3), d = onePixelTexture(4);
	std::vector<Texture*> first = {a.get(), b.get()}, second = {c.get(), d.get()};
	s.texture->configureUniforms(nullptr, nullptr, nullptr);
	ShaderComponentTexture::bindTextures(&first, s.texture->numTexturesLocation, s.texture->textureSamplerLocation,
	                                     s.texture->numTextures);
	// Overwrite the count behind the component's back: a second list of two must leave it.
	glUniform1i(s.texture->numTexturesLocation, 7);
	ShaderComponentTexture::bindTextures(&second, s.texture->numTexturesLocation, s.texture->textureSamplerLocation,
	                                     s.texture->numTextures);
	EXPECT_EQ(s.uniform("numTextures"), 7);
	EXPECT_EQ(boundOnUnit(0), c->textureId);
	EXPECT_EQ(boundOnUnit(1), d->textureId);
	// Without a mesh the remembered count goes out again.
	s.texture->clean(nullptr, nullptr, nullptr);
	EXPECT_EQ(s.uniform("numTextures"), 2);
	expectNoGLError("count");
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
