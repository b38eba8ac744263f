#pragma once
// BenchScene: the engine side of the draw benchmark, a scene as a game builds one: N cubes, each
// a mesh entity with its own triangle mesh and the shared checkerboard texture, drawn with the
// composed shader a game's scene uses (matrices, diffuse lighting, texture), lit by one
// directional light and seen through a fixed camera. It clears the window and draws through
// Scene::render; the benchmark draws it through Game::draw.

#include "CubeGrid.h"

#include "app/Scene.h"

#include <vector>

class ComponentShaderBase;
class DirectionalLight;
class MeshEntity;
class Texture;

class BenchScene : public Scene {
public:
	static constexpr float clearRed = 0.1f, clearGreen = 0.12f, clearBlue = 0.15f, clearAlpha = 0.f;

	CubeGrid grid;
	std::vector<MeshEntity*> cubes;
	DirectionalLight* light;

	// shader: compiled and counted by the caller; texture: counted by each cube's mesh.
	BenchScene(int count, ComponentShaderBase* shader, Texture* texture, glm::mat4 view, glm::mat4 projection);

	// Turns the moving cubes to where they stand in this frame.
	void animate(int frame);
	void render(MatrixStack* stack, RenderOptions* options) override;
};
