#pragma once
// ComponentShaderText: the ready-made composed shader for text: a text, a matrix and a depth-offset
// component, in that order, compiled and loaded when it is built (the GL context must be current).
// Set the text colour through textComponent->color.

#include "shader/ComponentShaderBase.h"

class ShaderComponentText;

class ComponentShaderText : public ComponentShaderBase {
public:
	// Also the first of components, and owned through it.
	ShaderComponentText* textComponent;

	// Always auto-release, whatever the argument.
	explicit ComponentShaderText(bool autoRelease);
};
