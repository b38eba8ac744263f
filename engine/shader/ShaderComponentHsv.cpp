#include "shader/ShaderComponentHsv.h"

#include "shader/ComponentShaderBase.h"
#include "shader/ShaderVariables.h"

#include <cmath>

namespace {
// A hue above 1 loses whole turns until it is at most 1 (2.5 gives 0.5, 2 gives 1). Taking the
// remainder gives exactly what subtracting one turn at a time would, also for hues so large that
// subtracting 1 no longer changes them; a hue that is not finite is left as it is.
float reduceHue(float hue) {
	if (!(hue > 1.f) || !std::isfinite(hue)) {
		return hue;
	}
	const float remainder = std::fmod(hue, 1.f);
	return remainder == 0.f ? 1.f : remainder;
}
} // namespace

ShaderComponentHsv::ShaderComponentHsv(ComponentShaderBase* shader, float hue, float saturation, float value)
    : ShaderComponent(shader), hue(hue), saturation(saturation), value(value) {}

std::string ShaderComponentHsv::getVertexVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_HSV + GLSL_NEWLINE;
}

std::string ShaderComponentHsv::getFragmentVariablesString() {
	return GLSL_DEFINE + SHADER_COMPONENT_HSV + GLSL_NEWLINE + GLSL_UNIFORM + GLSL_FLOAT + GLSL_HUE +
	       GLSL_STATEMENT_END + GLSL_UNIFORM + GLSL_FLOAT + GLSL_SATURATION + GLSL_STATEMENT_END + GLSL_UNIFORM +
	       GLSL_FLOAT + GLSL_VALUE + GLSL_STATEMENT_END;
}

std::string ShaderComponentHsv::getVertexBodyString() {
	return nothing();
}

std::string ShaderComponentHsv::getFragmentBodyString() {
	return nothing();
}

std::string ShaderComponentHsv::getOutColorMod() {
	// To HSV with hue in turns, adjust, and back; the braces keep the helper names local.
	return "// convert current outColor to HSV\n"
	       "vec4 hsvOutColor = outColor;\n"
	       "{vec4 hsvK = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);\n"
	       "vec4 hsvP = mix(vec4(hsvOutColor.bg, hsvK.wz), vec4(hsvOutColor.gb, hsvK.xy), step(hsvOutColor.b, "
	       "hsvOutColor.g));\n"
	       "vec4 hsvQ = mix(vec4(hsvP.xyw, hsvOutColor.r), vec4(hsvOutColor.r, hsvP.yzx), step(hsvP.x, "
	       "hsvOutColor.r));\n"
	       "float hsvD = hsvQ.x - min(hsvQ.w, hsvQ.y);\n"
	       "float hsvE = 1.0e-10;\n"
	       "hsvOutColor = vec4(abs(hsvQ.z + (hsvQ.w - hsvQ.y) / (6.0 * hsvD + hsvE)), hsvD / (hsvQ.x + hsvE), "
	       "hsvQ.x, 1);\n"
	       "};\n"
	       "// modify hsv here\n"
	       "hsvOutColor.r += " +
	       GLSL_HUE + GLSL_STATEMENT_END + "hsvOutColor.g *= " + GLSL_SATURATION + GLSL_STATEMENT_END +
	       "hsvOutColor.b *= " + GLSL_VALUE + GLSL_STATEMENT_END +
	       "// convert back\n"
	       "{vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);\n"
	       "vec3 p = abs(fract(hsvOutColor.xxx + K.xyz) * 6.0 - K.www);\n"
	       "vec3 rgbOutColor =  hsvOutColor.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), hsvOutColor.y);\n"
	       "outColor = vec4(rgbOutColor.rgb, outColor.w);\n"
	       "};\n";
}

void ShaderComponentHsv::load() {
	if (!loaded) {
		const GLuint program = static_cast<GLuint>(shader->programId);
		hueLocation = glGetUniformLocation(program, GLSL_HUE.c_str());
		saturationLocation = glGetUniformLocation(program, GLSL_SATURATION.c_str());
		valueLocation = glGetUniformLocation(program, GLSL_VALUE.c_str());
	}
	NodeLoadable::load();
}

void ShaderComponentHsv::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	hue = reduceHue(hue);
	glUniform1f(hueLocation, hue);
	glUniform1f(saturationLocation, saturation);
	glUniform1f(valueLocation, value);
}
