/*
 * Assembles the ready-made text shader from its three components.
 */
#include "shader/ComponentShaderText.h"

#include "shader/ShaderComponentDepthOffset.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentText.h"

ComponentShaderText::ComponentShaderText(bool autoRelease)
    : NodeResource(true), ComponentShaderBase(autoRelease), textComponent(new ShaderComponentText(this)) {
	// The text component goes first, so its generated text precedes the text of the matrix and
	// depth-offset components.
	components.push_back(textComponent);
	components.push_back(new ShaderComponentMVP(this));
	components.push_back(new ShaderComponentDepthOffset(this));
	compileShader();
	load();
}
