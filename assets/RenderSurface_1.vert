#version 150
in vec3 aVertexPosition;
in vec2 aVertexUVs;
out vec2 fragUV;
void main() {
	fragUV = aVertexUVs;
	gl_Position = vec4(aVertexPosition, 1.0);
}
