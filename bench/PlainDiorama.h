#pragma once
// PlainDiorama: what a hand-written OpenGL program does to draw the game's playing scene, with no
// engine: it reads the scenario's five meshes (tinyobjloader) and their textures (stb_image) from
// the assets folder, links two programs of its own (the lit, textured meshes, and the grass with
// its texture offset and hue), and draws each frame into a 64 x 64 framebuffer that it then shows
// as the window's centred square through the game's render-surface shader files. The camera
// orbits the centre as the playing scene's does when nobody touches the mouse, and the can stands
// in front of it as the scene places it.
// Depends on GLEW (a current GL context), glm, JsonCpp, stb_image and tinyobjloader; nothing of
// the engine.

#include "OffscreenTarget.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

class PlainDiorama {
public:
	static constexpr int frameSize = 64;

	// Loads everything with the GL context current; a file that cannot be read or a program that
	// does not build leaves the reason in `problem` and draws nothing.
	explicit PlainDiorama(const std::string& assetsFolder);
	~PlainDiorama();
	PlainDiorama(const PlainDiorama&) = delete;
	PlainDiorama& operator=(const PlainDiorama&) = delete;

	std::string problem;

	// The orbit after this many ticks of the playing scene left alone; time in seconds.
	void animate(int tick, double time);
	// One frame into the window's framebuffer (bound as 0) of the given size; no swap.
	void draw(int width, int height);

	// The colour texture of the 64 x 64 framebuffer.
	GLuint frameTexture() const { return target.colour; }
	// Vertices and indices of every mesh, for the report.
	size_t vertexCount() const;

private:
	struct Mesh {
		GLuint vao = 0, vbo = 0, ibo = 0, texture = 0;
		GLsizei indexCount = 0;
		size_t vertexCount = 0;
		bool grass = false;
		bool can = false;
	};
	struct Program {
		GLuint id = 0;
		GLint model = -1, mvp = -1, lightDirection = -1, ambient = -1, sampler = -1;
		GLint yOffset = -1, hue = -1;
	};

	std::vector<Mesh> meshes;
	Program lit, grass;
	GLuint surfaceProgram = 0;
	GLint surfaceSampler = -1, surfaceTime = -1;
	GLuint surfaceVao = 0, surfaceVbo = 0;
	// The 64 x 64 picture, shown without smoothing.
	OffscreenTarget target;

	// The scene's state at the current tick.
	glm::vec3 cameraPosition{0.f};
	glm::mat4 canModel{1.f};
	float grassOffset = 0.f, grassHue = 0.f, time = 0.f;

	bool loadMesh(const std::string& path, const std::string& texturePath, Mesh& mesh);
	bool buildProgram(const std::string& vertex, const std::string& fragment, GLuint& program, const std::string& what);
	void findLocations(Program& program);
};
