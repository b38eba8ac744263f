#version 150
uniform sampler2D textureSampler;
uniform float time;
in vec2 fragUV;
out vec4 outColor;
void main() {
	vec2 size = vec2(textureSize(textureSampler, 0));
	vec2 texel = (floor(fragUV * size) + 0.5) / size;
	vec2 fromCentre = texel - 0.5;
	float vignette = 1.0 - dot(fromCentre, fromCentre) * (0.22 + 0.03 * sin(time * 0.8));
	vec4 colour = texture(textureSampler, fragUV);
	outColor = vec4(colour.rgb * vignette, 1.0);
}
