#include "shader/ShaderComponentTexture.h"

#include "render/GLStateRecord.h"
#include "render/MeshInterface.h"
#include "render/Texture.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderVariables.h"

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <typeinfo>

ShaderComponentTexture::ShaderComponentTexture(ComponentShaderBase* shader, float alphaDiscardThreshold)
    : ShaderComponent(shader), alphaDiscardThreshold(alphaDiscardThreshold) {}

std::string ShaderComponentTexture::getVertexVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_TEXTURE + GLSL_NEWLINE;
}

std::string ShaderComponentTexture::getFragmentVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_TEXTURE + GLSL_NEWLINE + samplerDeclarations();
}

std::string ShaderComponentTexture::samplerDeclarations() {
	return GLSL_UNIFORM + "sampler2D " + GLSL_TEXTURE_SAMPLER + "[" + std::to_string(GLSL_MAX_TEXTURES) + "]" +
	       GLSL_STATEMENT_END + GLSL_UNIFORM + GLSL_INT + GLSL_NUM_TEXTURES + GLSL_STATEMENT_END;
}

std::string ShaderComponentTexture::getVertexBodyString() {
	return nothing();
}

std::string ShaderComponentTexture::getFragmentBodyString() {
	std::string text = "if(" + GLSL_NUM_TEXTURES + " > 0){\n" + GLSL_VEC4 + "textureRes" + GLSL_STATEMENT_END;
	for (int k = 0; k < GLSL_MAX_TEXTURES; ++k) {
		const std::string sample =
		    "texture(" + GLSL_TEXTURE_SAMPLER + "[" + std::to_string(k) + "], " + GLSL_FRAG_UV + ").rgba";
		text += GLSL_TAB + "if (" + GLSL_NUM_TEXTURES + " > " + std::to_string(k) + "){\n";
		// Only the first texture colours the fragment: the others are mixed in with weight 0.
		if (k == 0) {
			text += GLSL_TAB + GLSL_TAB + "textureRes = vec4(" + sample + ")" + GLSL_STATEMENT_END;
		} else {
			text += GLSL_TAB + GLSL_TAB + "textureRes = mix(textureRes, " + sample + ", 0)" + GLSL_STATEMENT_END;
		}
		text += GLSL_TAB + "}\n";
	}
	text += "modFrag *= textureRes" + GLSL_STATEMENT_END + "}\n";
	if (alphaDiscardThreshold >= 0.f) {
		// Written as a stream writes a float by default: "0.5", "1e-07".
		std::ostringstream threshold;
		threshold << alphaDiscardThreshold;
		text += "if(modFrag.a <= " + threshold.str() + "){discard;}\n";
	}
	return text;
}

std::string ShaderComponentTexture::getOutColorMod() {
	return GLSL_OUT_COLOR + " *= modFrag" + GLSL_STATEMENT_END;
}

void ShaderComponentTexture::load() {
	if (!loaded) {
		const GLuint program = static_cast<GLuint>(shader->programId);
		numTexturesLocation = glGetUniformLocation(program, GLSL_NUM_TEXTURES.c_str());
		textureSamplerLocation = glGetUniformLocation(program, GLSL_TEXTURE_SAMPLER.c_str());
		// Whatever was configured before went nowhere or to another program: this one holds none.
		numTextures = 0;
		samplerUnitsSent = 0;
	}
	NodeLoadable::load();
}

void ShaderComponentTexture::unload() {
	if (loaded) {
		numTexturesLocation = -1;
		textureSamplerLocation = -1;
		numTextures = 0;
		samplerUnitsSent = 0;
	}
	NodeLoadable::unload();
}

void ShaderComponentTexture::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable* renderable) {
	bindTextures(texturesOf(renderable), numTexturesLocation, textureSamplerLocation, numTextures, samplerUnitsSent);
}

void ShaderComponentTexture::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) {
	cleanAtEveryDraw(matrixStack, renderOptions, renderable);
}

const std::vector<Texture*>* ShaderComponentTexture::texturesOf(NodeRenderable* renderable) {
	if (renderable == nullptr) {
		return nullptr;
	}
	// Called twice at every draw. Where the mesh part lies from the renderable part depends only
	// on the object's class, so the checked conversion runs once per class in a row, not per call.
	static const std::type_info* lastClass = nullptr;
	static bool lastIsMesh = false;
	static std::ptrdiff_t meshOffset = 0;
	const std::type_info& objectClass = typeid(*renderable);
	if (&objectClass != lastClass) {
		auto* mesh = dynamic_cast<MeshInterface*>(renderable);
		lastClass = &objectClass;
		lastIsMesh = mesh != nullptr;
		meshOffset = lastIsMesh ? reinterpret_cast<char*>(mesh) - reinterpret_cast<char*>(renderable) : 0;
	}
	if (!lastIsMesh) {
		return nullptr;
	}
	return &reinterpret_cast<MeshInterface*>(reinterpret_cast<char*>(renderable) + meshOffset)->textures;
}

void ShaderComponentTexture::bindTextures(const std::vector<Texture*>* textures, GLint numTexturesLocation,
                                          GLint textureSamplerLocation, int& numTextures, int& samplerUnitsSent) {
	if (textures == nullptr) {
		glUniform1i(numTexturesLocation, numTextures);
		return;
	}
	const int count = static_cast<int>(textures->size());
	if (count != numTextures) {
		glUniform1i(numTexturesLocation, count);
		numTextures = count;
	}
	// Through the state record: inside a frame a unit that already holds its texture is left
	// alone, and the last unit used ends up active either way.
	for (int i = 0; i + 1 < count; ++i) {
		GLStateRecord::bindTexture2D(i, (*textures)[i]->textureId);
	}
	if (count > 0) {
		GLStateRecord::activeTexture(count - 1);
		GLStateRecord::bindTexture2D((*textures)[count - 1]->textureId);
	}
	// The sampler elements keep the units they were given until the program goes: only elements
	// not sent yet go out. One call for the whole array: the driver may keep only the elements
	// the shader uses, so element i does not necessarily sit at location + i.
	const int sampled = std::min(count, GLSL_MAX_TEXTURES);
	if (sampled > samplerUnitsSent) {
		GLint units[GLSL_MAX_TEXTURES];
		for (int i = 0; i < sampled; ++i) {
			units[i] = i;
		}
		glUniform1iv(textureSamplerLocation, sampled, units);
		samplerUnitsSent = sampled;
	}
}
