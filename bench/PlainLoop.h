#pragma once
// PlainLoop: the plain side of the draw benchmark, what a hand-written GL renderer does to draw
// the same cubes: its own program linked from the same GLSL text as the engine's shader, its own
// vertex arrays over the engine meshes' buffers, the per-frame uniforms once, then per cube its
// two matrices, its texture, its vertex array and its draw. It keeps the cubes' model matrices
// in one array and recomputes the moving ones each frame.

#include "CubeGrid.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

class BenchScene;
class Light;
class Shader;

class PlainLoop {
public:
	// What it draws: the scene's cubes, light, camera and clear colour, with the program text of
	// shader. Reports a program that does not build in `problem`.
	PlainLoop(BenchScene& scene, const Shader& shader, glm::mat4 view, glm::mat4 projection);
	~PlainLoop();
	PlainLoop(const PlainLoop&) = delete;
	PlainLoop& operator=(const PlainLoop&) = delete;

	std::string problem;

	void animate(int frame);
	// One frame into the bound framebuffer, of the given size; no swap.
	void draw(int width, int height);

private:
	CubeGrid grid;
	GLuint program = 0;
	std::vector<GLuint> vaos;
	std::vector<GLuint> textures;
	std::vector<GLsizei> indexCounts;
	std::vector<glm::mat4> models;
	glm::mat4 viewProjection;
	const Light& light;
	glm::vec4 clearColour;
	GLint modelLocation = -1, mvpLocation = -1, numLightsLocation = -1, numTexturesLocation = -1, samplerLocation = -1;
	GLint lightLocations[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
