#pragma once
// ShaderComponentMVP: declares the model, view, projection and combined matrices in both stages,
// positions every vertex with the combined one, and uploads the four matrices of the matrix
// stack. Every composed shader holds one. It uploads when it is dirty and whenever the stack's
// matrices differ from those it last sent to its program, so that meshes sharing the shader each
// draw with their own matrices, and only then. Depends on core (MatrixStack), the GLSL vocabulary and glm.

#include "shader/ShaderComponent.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

class ShaderComponentMVP : public ShaderComponent {
public:
	GLint modelUniformLocation = -1;
	GLint viewUniformLocation = -1;
	GLint projectionUniformLocation = -1;
	GLint mvpUniformLocation = -1;
	// The matrices the last configureUniforms sent to the program; forgotten at unload, with the
	// program they were sent to.
	bool hasSentMatrices = false;
	glm::mat4 sentModelMatrix{1.f};
	glm::mat4 sentViewMatrix{1.f};
	glm::mat4 sentProjectionMatrix{1.f};

	explicit ShaderComponentMVP(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	// Looks the four locations up once.
	void load() override;
	// Forgets the locations and the matrices sent.
	void unload() override;
	// Uploads model, view, projection and projection * view * model, in that order, when the
	// component is dirty or a matrix is not the one last sent; otherwise the program holds them
	// already and nothing is sent. Matrices without a location are never sent.
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;
	// Configures (see above), then the component is clean: a clean component with unchanged
	// matrices uploads nothing.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) override;

	// The stack's model, view and projection matrices are those last sent.
	bool matricesSent(const MatrixStack& matrixStack) const;

private:
	static void upload(GLint location, const glm::mat4& matrix);
};
