/*
 * Builds the GLSL that colours text by glyph coverage and feeds it the mesh's textures and the
 * colour. The fragment text declares the text colour and, under a guard on the texture switch, the
 * sampler array and count, so a shader with both components declares them once. The body computes
 * textModFrag from the glyph texture's red channel, and the out-colour step multiplies outColor by
 * it. At every configure the locations are looked up again, the textures are bound through the
 * texture component's shared helper, and the colour is sent; clean then configures the whole
 * shader.
 */
#include "shader/ShaderComponentText.h"

#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentTexture.h"
#include "shader/ShaderVariables.h"

ShaderComponentText::ShaderComponentText(ComponentShaderBase* shader) : ShaderComponent(shader) {}

std::string ShaderComponentText::getVertexVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_TEXT + GLSL_NEWLINE;
}

std::string ShaderComponentText::getFragmentVariablesString() {
	// A texture component earlier in the list has declared the samplers and the count already.
	return GLSL_DEFINE + SHADER_COMPONENT_TEXT + GLSL_NEWLINE + GLSL_IFNDEF + SHADER_COMPONENT_TEXTURE + GLSL_NEWLINE +
	       ShaderComponentTexture::samplerDeclarations() + GLSL_ENDIF + GLSL_NEWLINE + GLSL_UNIFORM + GLSL_VEC4 +
	       GLSL_TEXT_COLOR + GLSL_STATEMENT_END;
}

std::string ShaderComponentText::getVertexBodyString() {
	return nothing();
}

std::string ShaderComponentText::getFragmentBodyString() {
	// textModFrag stays (0, 0, 0, 0) when no texture is bound, so outColor becomes transparent
	// black. Example: textColor (1, 1, 1, 0.5) and glyph red 0.8 give (1, 1, 1, 0.4).
	return GLSL_VEC4 + "textModFrag = vec4(0, 0, 0, 0)" + GLSL_STATEMENT_END + "if(" + GLSL_NUM_TEXTURES + " > 0){\n" +
	       "textModFrag = vec4(" + GLSL_TEXT_COLOR + ".rgb, texture(" + GLSL_TEXTURE_SAMPLER + "[0], " + GLSL_FRAG_UV +
	       ").r * " + GLSL_TEXT_COLOR + ".a)" + GLSL_STATEMENT_END + "}\n";
}

std::string ShaderComponentText::getOutColorMod() {
	return GLSL_OUT_COLOR + " *= textModFrag" + GLSL_STATEMENT_END;
}

void ShaderComponentText::lookUpLocations() {
	const GLuint program = static_cast<GLuint>(shader->programId);
	numTexturesLocation = glGetUniformLocation(program, GLSL_NUM_TEXTURES.c_str());
	textColorLocation = glGetUniformLocation(program, GLSL_TEXT_COLOR.c_str());
	textureSamplerLocation = glGetUniformLocation(program, GLSL_TEXTURE_SAMPLER.c_str());
}

void ShaderComponentText::load() {
	if (!loaded) {
		lookUpLocations();
		// Whatever was configured before went nowhere or to another program: this one holds none.
		numTextures = 0;
		// Zero sampler units sent makes the next bindTextures point the sampler elements of this
		// program at their units again.
		samplerUnitsSent = 0;
	}
	NodeLoadable::load();
}

void ShaderComponentText::unload() {
	if (loaded) {
		numTexturesLocation = -1;
		textColorLocation = -1;
		textureSamplerLocation = -1;
		numTextures = 0;
		samplerUnitsSent = 0;
	}
	NodeLoadable::unload();
}

void ShaderComponentText::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable* renderable) {
	lookUpLocations();
	// numTextures and samplerUnitsSent go by reference: bindTextures updates them to what the
	// program now holds.
	ShaderComponentTexture::bindTextures(ShaderComponentTexture::texturesOf(renderable), numTexturesLocation,
	                                     textureSamplerLocation, numTextures, samplerUnitsSent);
	// When the program has no "textColor", the location is -1 and GL ignores the call.
	glUniform4f(textColorLocation, color.r, color.g, color.b, color.a);
}

void ShaderComponentText::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) {
	configureUniforms(matrixStack, renderOptions, renderable);
	// Unlike the MVP component, this clean leaves isDirty as it is.
	shader->configureUniforms(matrixStack, renderOptions, renderable);
}
