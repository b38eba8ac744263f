#include "shader/ShaderComponentDiffuse.h"

#include "core/Log.h"
#include "core/RenderOptions.h"
#include "render/Light.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderVariables.h"
#include "shader/UniformNameTables.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

namespace {
// The lighting steps aside when a specular model (Blinn or Phong) lights the shader instead.
std::string withoutSpecularModel(const std::string& code) {
	return GLSL_IFNDEF + SHADER_COMPONENT_BLINN + GLSL_NEWLINE + GLSL_IFNDEF + SHADER_COMPONENT_PHONG + GLSL_NEWLINE +
	       code + GLSL_ENDIF + GLSL_NEWLINE + GLSL_ENDIF + GLSL_NEWLINE;
}
} // namespace

ShaderComponentDiffuse::ShaderComponentDiffuse(ComponentShaderBase* shader, bool doubleSided)
    : ShaderComponent(shader), doubleSided(doubleSided) {}

std::string ShaderComponentDiffuse::getVertexVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_DIFFUSE + GLSL_NEWLINE;
}

std::string ShaderComponentDiffuse::getFragmentVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_DIFFUSE + GLSL_NEWLINE + lightDeclarationsSnippet;
}

std::string ShaderComponentDiffuse::getVertexBodyString() {
	return nothing();
}

std::string ShaderComponentDiffuse::getFragmentBodyString() {
	std::string code;
	code += "mat3 normalMatrix = transpose(inverse(mat3(" + GLSL_MODEL_MATRIX + ")));\n";
	code += "vec3 normal = normalize(normalMatrix * fragNormal);\n";
	code += "vec3 fragWorldPosition = vec3(" + GLSL_MODEL_MATRIX + " * vec4(fragVert, 1));\n";
	code += "vec3 outDiffuse = vec3(0);\n";
	code += "float attenuation = 1.0;\n";
	code += "vec3 surfaceToLight = vec3(0);\n";
	code += "for(int i = 0; i < " + GLSL_NUM_LIGHTS + "; ++i){\n";
	// The loop snippet sets surfaceToLight and attenuation for light i; it ends without a newline.
	code += lightLoopSnippet;
	code += "vec3 ambient = vec3(lights[i].ambientCoefficient) * lights[i].intensities;\n";
	code += "//diffuse\n";
	if (doubleSided) {
		code += "float diffuseCoefficient = abs(dot(normal, surfaceToLight));\n";
	} else {
		code += "float diffuseCoefficient = max(0.0, dot(normal, surfaceToLight));\n";
	}
	code += "vec3 diffuse = diffuseCoefficient * modFrag.rgb * lights[i].intensities;\n";
	code += "//linear color (color before gamma correction)\n";
	code += "vec3 linearColor = ambient + (attenuation * (diffuse));\n";
	code += "//final color (after gamma correction)\n";
	code += "vec3 gamma = vec3(0.4545454);\n";
	code += "vec3 gammaColor = pow(linearColor, gamma);\n";
	code += "outDiffuse += gammaColor;\n";
	code += "}\n";
	return withoutSpecularModel(code);
}

std::string ShaderComponentDiffuse::getOutColorMod() {
	return withoutSpecularModel(GLSL_OUT_COLOR + " *= vec4(outDiffuse, 1);\n");
}

void ShaderComponentDiffuse::configureUniforms(MatrixStack*, RenderOptions* renderOptions, NodeRenderable*) {
	// Cleaned at every draw, but the lights go out once a frame: when the shader being cleaned is
	// this component's own, its flag answers without a run-time cast.
	if (renderOptions->shader == shader && !shader->lightsDirty) {
		return;
	}
	configureLights(renderOptions);
}

void ShaderComponentDiffuse::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) {
	configureUniforms(matrixStack, renderOptions, renderable);
}

void configureLights(RenderOptions* renderOptions) {
	auto* shader = dynamic_cast<ComponentShaderBase*>(renderOptions->shader);
	if (shader == nullptr || !shader->lightsDirty) {
		return;
	}
	if (renderOptions->lights == nullptr) {
		shader->lightsDirty = false;
		return;
	}
	const std::vector<Light*>& lights = *renderOptions->lights;
	// The fragment loop runs up to "numLights" over an array of GLSL_MAX_LIGHTS slots: never let
	// it read past them.
	const int count = static_cast<int>(std::min(lights.size(), static_cast<size_t>(GLSL_MAX_LIGHTS)));
	glUniform1i(shader->numLightsLocation, count);
	// Warned once the count is in the program, so a run that ends on warnings still has it.
	if (lights.size() > static_cast<size_t>(GLSL_MAX_LIGHTS)) {
		Log::warn("Number of lights surpasses the max allowed number of lights");
	}
	const GLuint program = static_cast<GLuint>(shader->programId);
	for (int i = 0; i < count; ++i) {
		const Light* light = lights[i];
		if (!light->lightDirty) {
			continue;
		}
		GLint location[LightUniformCount];
		for (int k = 0; k < LightUniformCount; ++k) {
			location[k] = glGetUniformLocation(program, lightUniformNames[i][k].c_str());
		}
		glUniform1i(location[LightUniformType], light->type);
		glUniform3f(location[LightUniformPosition], light->lastWorldPos.x, light->lastWorldPos.y,
		            light->lastWorldPos.z);
		glUniform3f(location[LightUniformIntensities], light->intensities.x, light->intensities.y,
		            light->intensities.z);
		glUniform1f(location[LightUniformAmbientCoefficient], light->ambientCoefficient);
		glUniform1f(location[LightUniformAttenuation], light->attenuation);
		glUniform1f(location[LightUniformCutoff], light->cutoff);
		glUniform3f(location[LightUniformConeDirection], light->coneDirection.x, light->coneDirection.y,
		            light->coneDirection.z);
		glUniform1f(location[LightUniformConeAngle], light->coneAngle);
	}
	shader->lightsDirty = false;
}
