/*
 * Builds a scene graph holding one fixed camera, one directional light and count cube entities
 * placed by a CubeGrid. Each cube has its own TriMesh built from one cube mesh, which the
 * unique_ptr frees when the constructor returns. animate re-orients the moving cubes each frame.
 * render clears to the class's colour and then lets Scene draw the graph.
 */
#include "BenchScene.h"

#include "BenchCamera.h"

#include "core/Transform.h"
#include "render/DirectionalLight.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/QuadMesh.h"
#include "render/TriMesh.h"
#include "shader/ComponentShaderBase.h"

#include <GL/glew.h>

#include <memory>

BenchScene::BenchScene(int count, ComponentShaderBase* shader, Texture* texture, glm::mat4 view, glm::mat4 projection)
    : Scene(nullptr), grid(count) {
	auto* camera = new BenchCamera(view, projection);
	childTransform->addChild(camera);
	cameras.push_back(camera);
	activeCamera = camera;

	light = new DirectionalLight(glm::vec3(1.f, 0.95f, 0.9f), 0.25f);
	// A directional light's position is the direction towards it.
	light->lastWorldPos = glm::vec3(0.4f, 0.8f, 0.45f);
	childTransform->addChild(light);
	lights.push_back(light);

	std::unique_ptr<QuadMesh> cube(MeshFactory::getCubeMesh(0.4f));
	for (int i = 0; i < count; ++i) {
		auto* mesh = new TriMesh(cube.get());
		mesh->autoRelease = true;
		mesh->addTexture(texture);
		auto* entity = new MeshEntity(mesh, shader, true);
		// Position, frame-0 orientation and scale come from the grid, the same values
		// CubeGrid::modelMatrix combines, so the plain loop's matrices match these transforms.
		entity->childTransform->translate(grid.position(i), false);
		entity->childTransform->setOrientation(grid.orientation(i, 0));
		entity->childTransform->scale(grid.scale());
		childTransform->addChild(entity);
		cubes.push_back(entity);
	}
}

void BenchScene::animate(int frame) {
	for (int i = 0; i < grid.count; ++i) {
		// Only every fourth cube is turned; the rest keep the frame-0 orientation set in the
		// constructor.
		if (CubeGrid::moves(i)) {
			cubes[i]->childTransform->setOrientation(grid.orientation(i, frame));
		}
	}
}

void BenchScene::render(MatrixStack* stack, RenderOptions* options) {
	glClearColor(clearRed, clearGreen, clearBlue, clearAlpha);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	Scene::render(stack, options);
}
