/*
 * Draws the benchmark scene's cubes with raw GL calls over the engine meshes' own buffers and
 * textures. The constructor builds a program from the shader's source and looks up its locations.
 * For each cube it makes a vertex array and keeps its texture, index count and model matrix in
 * vectors read by the same index. animate rewrites the matrices of the moving cubes, and draw sets
 * the shared uniforms once before drawing each cube.
 */
#include "PlainLoop.h"

#include "BenchScene.h"
#include "PlainGL.h"

#include "core/Transform.h"
#include "render/DirectionalLight.h"
#include "render/MeshEntity.h"
#include "render/MeshInterface.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/Vertex.h"

#include <glm/gtc/type_ptr.hpp>

// viewProjection is multiplied once here, so the camera stays fixed for the loop's life. light is
// held by reference, so later changes to the scene's light reach the next draw.
PlainLoop::PlainLoop(BenchScene& scene, const Shader& shader, glm::mat4 view, glm::mat4 projection)
    : grid(scene.grid.count), viewProjection(projection * view), light(*scene.light),
      clearColour(BenchScene::clearRed, BenchScene::clearGreen, BenchScene::clearBlue, BenchScene::clearAlpha) {
	// Both stages share problem, so a vertex-stage failure is not overwritten by the fragment
	// stage's failure.
	GLuint vertex = compileStage(GL_VERTEX_SHADER, shader.vertexSource, problem, "the plain loop's program");
	GLuint fragment = compileStage(GL_FRAGMENT_SHADER, shader.fragmentSource, problem, "the plain loop's program");
	program = glCreateProgram();
	glAttachShader(program, vertex);
	glAttachShader(program, fragment);
	glLinkProgram(program);
	glDeleteShader(vertex);
	glDeleteShader(fragment);
	GLint linked = GL_FALSE;
	glGetProgramiv(program, GL_LINK_STATUS, &linked);
	if (linked != GL_TRUE && problem.empty()) {
		problem = "the plain loop's program does not link";
	}

	// A name the program lacks gives -1, and GL ignores uniform calls at -1, so a missing uniform
	// simply has no effect.
	modelLocation = glGetUniformLocation(program, "modelMat");
	mvpLocation = glGetUniformLocation(program, "MVP");
	numLightsLocation = glGetUniformLocation(program, "numLights");
	numTexturesLocation = glGetUniformLocation(program, "numTextures");
	samplerLocation = glGetUniformLocation(program, "textureSampler");
	const char* lightFields[8] = {"type",        "position", "intensities", "ambientCoefficient",
	                              "attenuation", "cutoff",   "coneAngle",   "coneDirection"};
	for (int k = 0; k < 8; ++k) {
		lightLocations[k] = glGetUniformLocation(program, (std::string("lights[0].") + lightFields[k]).c_str());
	}

	struct Attribute {
		const char* name;
		GLint components;
		size_t offset;
	};
	// These are offsets into the engine's Vertex, so the new vertex arrays read the meshes'
	// existing buffers.
	const Attribute attributes[] = {{"aVertexPosition", 3, offsetof(Vertex, x)},
	                                {"aVertexColor", 4, offsetof(Vertex, red)},
	                                {"aVertexNormals", 3, offsetof(Vertex, nx)},
	                                {"aVertexUVs", 2, offsetof(Vertex, u)}};
	for (MeshEntity* cube : scene.cubes) {
		const MeshInterface* mesh = cube->mesh;
		GLuint vao = 0;
		glGenVertexArrays(1, &vao);
		glBindVertexArray(vao);
		// The element buffer binding is stored in the vertex array, so draw only has to bind the
		// vertex array.
		glBindBuffer(GL_ARRAY_BUFFER, mesh->vboId);
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->iboId);
		for (const Attribute& a : attributes) {
			GLint location = glGetAttribLocation(program, a.name);
			if (location >= 0) {
				glEnableVertexAttribArray(static_cast<GLuint>(location));
				glVertexAttribPointer(static_cast<GLuint>(location), a.components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
				                      bufferOffset(a.offset));
			}
		}
		vaos.push_back(vao);
		// front() needs every cube's mesh to hold at least one texture, and only that first
		// texture is drawn.
		textures.push_back(mesh->textures.front()->textureId);
		indexCounts.push_back(static_cast<GLsizei>(mesh->indices.size()));
		// The sampling the engine's meshes ask for, set once on each texture.
		glBindTexture(GL_TEXTURE_2D, textures.back());
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(mesh->uvEdgeMode));
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(mesh->uvEdgeMode));
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mesh->scaleModeMag));
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(mesh->scaleModeMin));
	}
	glBindVertexArray(0);
	// models is filled by grid index, while the other vectors follow scene.cubes. draw reads
	// models[i] for every vertex array, so the scene should have no more cubes than grid.count.
	for (int i = 0; i < grid.count; ++i) {
		models.push_back(grid.modelMatrix(i, 0));
	}
}

// Only the vertex arrays and the program are deleted here; the buffers and textures stay with the
// scene's meshes.
PlainLoop::~PlainLoop() {
	glDeleteVertexArrays(static_cast<GLsizei>(vaos.size()), vaos.data());
	glDeleteProgram(program);
}

void PlainLoop::animate(int frame) {
	for (int i = 0; i < grid.count; ++i) {
		// Cubes that do not move keep the frame-0 matrix computed in the constructor.
		if (CubeGrid::moves(i)) {
			models[i] = grid.modelMatrix(i, frame);
		}
	}
}

void PlainLoop::draw(int width, int height) {
	glViewport(0, 0, width, height);
	glClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LEQUAL);
	glEnable(GL_ALPHA_TEST);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glBlendEquation(GL_FUNC_ADD);

	glUseProgram(program);
	glUniform1i(numLightsLocation, 1);
	glUniform1i(lightLocations[0], light.type);
	glUniform3fv(lightLocations[1], 1, glm::value_ptr(light.lastWorldPos));
	glUniform3fv(lightLocations[2], 1, glm::value_ptr(light.intensities));
	glUniform1f(lightLocations[3], light.ambientCoefficient);
	glUniform1f(lightLocations[4], light.attenuation);
	glUniform1f(lightLocations[5], light.cutoff);
	glUniform1f(lightLocations[6], light.coneAngle);
	glUniform3fv(lightLocations[7], 1, glm::value_ptr(light.coneDirection));
	glUniform1i(numTexturesLocation, 1);
	glUniform1i(samplerLocation, 0);
	glActiveTexture(GL_TEXTURE0);
	for (size_t i = 0; i < vaos.size(); ++i) {
		// Each cube's MVP is formed on the CPU from the fixed viewProjection and that cube's
		// current model matrix.
		const glm::mat4 mvp = viewProjection * models[i];
		glUniformMatrix4fv(modelLocation, 1, GL_FALSE, glm::value_ptr(models[i]));
		glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(mvp));
		glBindTexture(GL_TEXTURE_2D, textures[i]);
		glBindVertexArray(vaos[i]);
		glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(indexCounts[i]), indexCounts[i], GL_UNSIGNED_INT,
		                    nullptr);
	}
	glBindVertexArray(0);
}
