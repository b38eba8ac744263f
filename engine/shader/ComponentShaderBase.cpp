/*
 * Generates the GLSL text of a composed shader and ties its components into the shader's load
 * cycle. Both build methods emit fixed declarations and then each component's text, in list order,
 * into fixed places of the stage. compileShader stores the two sources, plus the geometry stage
 * when one is set. load links them before the components look up their uniforms, and unload
 * reverses this and marks everything dirty, so the next clean uploads every uniform again.
 */
#include "shader/ComponentShaderBase.h"

#include "shader/GeometryComponent.h"
#include "shader/ShaderComponent.h"
#include "shader/ShaderVariables.h"

#include <GL/glew.h>

ComponentShaderBase::ComponentShaderBase(bool) : NodeResource(true) {}

ComponentShaderBase::~ComponentShaderBase() {
	// Deletes from the back of the list; the geometry component is left alone because the shader
	// does not own it.
	while (!components.empty()) {
		delete components.back();
		components.pop_back();
	}
}

std::string ComponentShaderBase::buildVertexShader() {
	// With a geometry stage the vertex outputs carry its suffix, so that stage sits between them
	// and the fragment stage's unsuffixed inputs; without one the suffix is empty and the names
	// match directly.
	const std::string geo = geometryComponent != nullptr ? GLSL_GEOMETRY_SUFFIX : GLSL_EMPTY;
	std::string text = "#version 150" + GLSL_NEWLINE;
	text += "in vec3 " + GLSL_VERTEX_POSITION + GLSL_STATEMENT_END;
	text += "in vec3 " + GLSL_VERTEX_NORMALS + GLSL_STATEMENT_END;
	text += "in vec4 " + GLSL_VERTEX_COLOR + GLSL_STATEMENT_END;
	text += "in vec2 " + GLSL_VERTEX_UVS + GLSL_STATEMENT_END;
	text += "out vec3 fragVert" + geo + GLSL_STATEMENT_END;
	text += "out vec3 fragNormal" + geo + GLSL_STATEMENT_END;
	text += "out vec4 " + GLSL_FRAG_COLOR + geo + GLSL_STATEMENT_END;
	text += "out vec2 " + GLSL_FRAG_UV + geo + GLSL_STATEMENT_END;
	// The geometry component's declarations come before any component's declarations.
	if (geometryComponent != nullptr) {
		text += geometryComponent->getVertexVariablesString();
	}
	for (ShaderComponent* component : components) {
		text += component->getVertexVariablesString();
	}
	text += "void main(){" + GLSL_NEWLINE;
	// The uneven spacing around "=" is part of the generated text.
	text += GLSL_TAB + "fragVert" + geo + "= " + GLSL_VERTEX_POSITION + GLSL_STATEMENT_END;
	text += GLSL_TAB + "fragNormal" + geo + " = " + GLSL_VERTEX_NORMALS + GLSL_STATEMENT_END;
	text += GLSL_TAB + GLSL_FRAG_COLOR + geo + "= " + GLSL_VERTEX_COLOR + GLSL_STATEMENT_END;
	text += GLSL_TAB + GLSL_FRAG_UV + geo + " = " + GLSL_VERTEX_UVS + GLSL_STATEMENT_END;
	for (ShaderComponent* component : components) {
		text += component->getVertexBodyString();
	}
	// Its closing code comes after every component's body, so it sees the outputs the components
	// have already written.
	if (geometryComponent != nullptr) {
		text += geometryComponent->getVertexBodyEndString();
	}
	text += "}";
	return text;
}

std::string ComponentShaderBase::buildFragmentShader() {
	std::string text = "#version 150" + GLSL_NEWLINE;
	text += "in vec3 fragVert" + GLSL_STATEMENT_END;
	text += "in vec3 fragNormal" + GLSL_STATEMENT_END;
	text += "in vec4 " + GLSL_FRAG_COLOR + GLSL_STATEMENT_END;
	text += "in vec2 " + GLSL_FRAG_UV + GLSL_STATEMENT_END;
	text += "out vec4 " + GLSL_OUT_COLOR + GLSL_STATEMENT_END;
	for (ShaderComponent* component : components) {
		text += component->getFragmentVariablesString();
	}
	text += "void main(){" + GLSL_NEWLINE;
	// modFrag starts as the interpolated vertex colour and is the colour that the components'
	// fragment bodies work from.
	text += "vec4 modFrag = " + GLSL_FRAG_COLOR + GLSL_STATEMENT_END;
	for (ShaderComponent* component : components) {
		text += component->getFragmentBodyString();
	}
	// outColor starts as opaque white, so the out-colour modifications shape the final colour in
	// list order; with no components every fragment is white.
	text += GLSL_OUT_COLOR + " = vec4(1)" + GLSL_STATEMENT_END;
	for (ShaderComponent* component : components) {
		text += component->getOutColorMod();
	}
	text += "}";
	return text;
}

void ComponentShaderBase::compileShader() {
	if (geometryComponent != nullptr) {
		setSource(buildVertexShader(), buildFragmentShader(), geometryComponent->getGeometryShader());
	} else {
		setSource(buildVertexShader(), buildFragmentShader());
	}
	// Only the source text is stored here; the GL program itself is built later, in load.
	isCompiled = true;
}

void ComponentShaderBase::load() {
	if (!loaded) {
		// Generate first: components appended since the last compileShader must reach the program.
		compileShader();
		Shader::load();
		// A program that failed to build has nothing to look uniforms up in: the components keep
		// their locations unset, so their uploads do nothing.
		if (glIsProgram(static_cast<GLuint>(programId))) {
			for (ShaderComponent* component : components) {
				component->load();
			}
		}
	}
}

void ComponentShaderBase::unload() {
	if (loaded) {
		// The components unload first, while the program they looked their locations up in still
		// exists.
		for (ShaderComponent* component : components) {
			component->unload();
		}
		Shader::unload();
		// Marking dirty after the program is gone means the first clean after the next load
		// uploads every uniform again, since a newly linked program keeps none of the old values.
		makeDirty();
		for (ShaderComponent* component : components) {
			component->makeDirty();
		}
	}
}

void ComponentShaderBase::configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions,
                                            NodeRenderable* renderable) {
	for (ShaderComponent* component : components) {
		component->configureUniforms(matrixStack, renderOptions, renderable);
	}
}

void ComponentShaderBase::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) {
	Shader::clean(matrixStack, renderOptions, renderable);
	for (ShaderComponent* component : components) {
		component->clean(matrixStack, renderOptions, renderable);
	}
	// The geometry component is cleaned last, after every component.
	if (geometryComponent != nullptr) {
		geometryComponent->clean(matrixStack, renderOptions, renderable);
	}
}
