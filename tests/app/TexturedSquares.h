#pragma once
// Two textured squares that share a composed shader and a texture, with a hook node between them
// in the scene's tree, for tests of the game's frame. The texture has four texels and the squares
// are magnified and nearest-sampled, so that a square drawn with another program, another
// texture, linear sampling or other matrices shows in the pixels read at its corners.

#include "app/Scene.h"
#include "core/Entity.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/ProgrammaticTexture.h"
#include "render/QuadMesh.h"
#include "render/RenderTestKit.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"
#include "shader/ShaderComponentTint.h"

#include "FixedCamera.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace squares {

using rendertest::Pixel;

// A node that runs a function where it stands in the tree.
class HookNode : public Entity {
public:
	std::function<void(MatrixStack*, RenderOptions*)> hook;
	void render(MatrixStack* stack, RenderOptions* options) override {
		if (hook) {
			hook(stack, options);
		}
	}
};

// A 2 x 2 texture, top row red and green, bottom row blue and white.
inline ProgrammaticTexture* checkerTexture() {
	return rendertest::makeTexture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

// The texture's four texels on a unit square, nearest-sampled, with a blue tint added, so that a
// square drawn with another program, another texture, linear sampling or other matrices shows.
inline const Pixel tinted[4] = {{255, 0, 64}, {0, 255, 64}, {0, 0, 255}, {255, 255, 255}};

// Unit squares at x = -1 and x = +1, seen by a camera that shows x and y from -2 to 2: each
// covers a quarter of the viewport's width (from an eighth to three eighths, and from five to
// seven eighths) and of its height (from three to five eighths); on a 256 x 256 window columns 32
// to 96 and 160 to 224 and rows 96 to 160. Between them in the tree stands a hook node. At the
// end of every render it reads each square near its four corners (a tenth of its side in, away
// from texel centres, so that linear sampling shows), before the frame's swap.
class TwoSquaresScene : public Scene {
public:
	ComponentShaderBase* shader;
	ProgrammaticTexture* texture;
	HookNode* between;
	std::vector<MeshEntity*> squares;
	Pixel left[4]{}, right[4]{};

	// withTint false leaves out the tint (whose value the composed shader sends again at every
	// draw, as its texture component marks the whole shader dirty).
	explicit TwoSquaresScene(int count = 2, bool withTint = true) : Scene(nullptr) {
		auto* camera = new FixedCamera(glm::mat4(1.f), glm::ortho(-2.f, 2.f, -2.f, 2.f, -1.f, 1.f));
		childTransform->addChild(camera);
		cameras.push_back(camera);
		activeCamera = camera;

		shader = new ComponentShaderBase(true);
		shader->components.push_back(new ShaderComponentMVP(shader));
		shader->components.push_back(new ShaderComponentTexture(shader, -1.f));
		if (withTint) {
			shader->components.push_back(new ShaderComponentTint(shader, 0.f, 0.f, 0.25f));
		}
		shader->compileShader();
		texture = checkerTexture();
		texture->incrementReferenceCount();

		between = new HookNode();
		for (int i = 0; i < count; ++i) {
			QuadMesh* mesh = MeshFactory::getPlaneMesh(0.5f, 0.5f);
			mesh->addTexture(texture);
			mesh->scaleModeMag = GL_NEAREST;
			mesh->scaleModeMin = GL_NEAREST;
			auto* square = new MeshEntity(mesh, shader, true);
			square->childTransform->translate(i == 0 ? -1.f : 1.f, i < 2 ? 0.f : 1.5f, 0.f, false);
			childTransform->addChild(square);
			squares.push_back(square);
			if (i == 0) {
				childTransform->addChild(between);
			}
		}
	}
	~TwoSquaresScene() override { texture->release(); }

	void render(MatrixStack* stack, RenderOptions* options) override {
		glDisable(GL_BLEND);
		glClearColor(0.f, 0.f, 0.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		Scene::render(stack, options);
		read(options->viewPortWidth / 8, options->viewPortWidth, options->viewPortHeight, left);
		read(options->viewPortWidth * 5 / 8, options->viewPortWidth, options->viewPortHeight, right);
	}

	static void read(int x, int width, int height, Pixel (&out)[4]) {
		const double side = width / 4.0, high = height / 4.0;
		const int top = height * 5 / 8;
		const int nearX = x + int(std::lround(side * 0.1)), farX = x + int(std::lround(side * 0.9));
		const int nearY = top - int(std::lround(high * 0.1)), farY = top - int(std::lround(high * 0.9));
		out[0] = rendertest::readPixel(nearX, nearY);
		out[1] = rendertest::readPixel(farX, nearY);
		out[2] = rendertest::readPixel(nearX, farY);
		out[3] = rendertest::readPixel(farX, farY);
	}
};

inline void expectTinted(const Pixel (&square)[4], const char* which) {
	for (int i = 0; i < 4; ++i) {
		EXPECT_EQ(square[i], tinted[i]) << which << " square, corner " << i;
	}
}

} // namespace squares
