#pragma once
// ComposedQuad: a composed shader and a quad mesh that fills the viewport under identity
// matrices, drawn into the test window through the mesh's own draw, with nearest sampling so
// that each texel shows as it is. Pixels are read back with rendertest::readPixel.

#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/QuadMesh.h"
#include "render/RenderTestKit.h"
#include "shader/ComponentShaderBase.h"
#include "support/GLEnvironment.h"

#include <GL/glew.h>
#include <glm/vec4.hpp>

#include <functional>

class ComposedQuad {
public:
	ComponentShaderBase* shader;
	QuadMesh* mesh = new QuadMesh();
	MatrixStack stack;
	RenderOptions options;

	// Takes a composed shader that has its components; compiles and loads it unless it is loaded.
	// Every vertex gets the colour given.
	explicit ComposedQuad(ComponentShaderBase* composed, glm::vec4 colour = glm::vec4(1.f)) : shader(composed) {
		shader->incrementReferenceCount();
		if (!shader->loaded) {
			shader->compileShader();
			shader->load();
		}
		mesh->incrementReferenceCount();
		const float corners[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
		for (const auto& c : corners) {
			mesh->pushVertex(
			    Vertex(c[0], c[1], 0.f, colour.r, colour.g, colour.b, colour.a, 0.f, 0.f, 1.f, c[2], c[3]));
		}
		mesh->scaleModeMag = GL_NEAREST;
		mesh->scaleModeMin = GL_NEAREST;
		mesh->configureDefaultVertexAttributes(shader);
		stack.setCamera(glm::mat4(1.f), glm::mat4(1.f));
		options.shader = shader;
	}
	~ComposedQuad() {
		glUseProgram(0);
		mesh->release();
		shader->unload();
		shader->release();
	}
	ComposedQuad(const ComposedQuad&) = delete;
	ComposedQuad& operator=(const ComposedQuad&) = delete;

	// Clears the window to the background and draws the quad, blended over it when asked.
	void draw(glm::vec4 background = glm::vec4(0.f, 0.f, 0.f, 1.f), bool blend = false) {
		glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
		glDisable(GL_DEPTH_TEST);
		glDisable(GL_CULL_FACE);
		if (blend) {
			glEnable(GL_BLEND);
			glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		} else {
			glDisable(GL_BLEND);
		}
		glClearColor(background.r, background.g, background.b, background.a);
		glClear(GL_COLOR_BUFFER_BIT);
		mesh->render(&stack, &options);
		glDisable(GL_BLEND);
	}

	// The pixel at a fraction of the window's width and height.
	static rendertest::Pixel at(float x, float y) {
		return rendertest::readPixel(int(x * GLEnvironment::width), int(y * GLEnvironment::height));
	}
};
