// Draw benchmark: N textured, lit cubes per frame, drawn
//   Engine/N: through the engine: a Transform root, one MeshEntity per cube, the composed shader
//             (matrix component and a textured directional light), the mesh draw;
//   PlainGL/N: by a plain GL loop over the same vertex arrays, with the same program, the same
//              uniforms and the same texture.
// Both run in one process on one hidden window; every frame ends with glFinish, so the times
// include the rasteriser's work. Before timing, each scene size is drawn once both ways and the
// two pictures are compared. At the end a table gives the time per frame and the ratio.
//
// Build and run (needs an X display; llvmpipe under Xvfb here):
//   cmake -S . -B build-bench -DVESK_BUILD_BENCH=ON && cmake --build build-bench -j4 --target vesk_draw_bench
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/vesk_draw_bench

#include "TexturedLightComponent.h"

#include "app/Vesk.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/ProgrammaticTexture.h"
#include "render/QuadMesh.h"
#include "render/Texture.h"
#include "render/TriMesh.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int windowSize = 512;

ComponentShaderBase* shader = nullptr;
ProgrammaticTexture* texture = nullptr;

const glm::mat4 view = glm::lookAt(glm::vec3(0.f, 0.f, 40.f), glm::vec3(0.f), glm::vec3(0.f, 1.f, 0.f));
const glm::mat4 projection = glm::perspective(glm::radians(45.f), 1.f, 0.1f, 100.f);

// N cubes on a square grid, each a mesh entity below one root.
struct Scene {
	std::unique_ptr<Transform> root{new Transform()};
	std::vector<MeshEntity*> entities;
	// For the plain loop: each cube's vertex array and world matrix.
	std::vector<GLuint> vaos;
	std::vector<glm::mat4> models;

	explicit Scene(int n) {
		std::unique_ptr<QuadMesh> cube(MeshFactory::getCubeMesh(0.4f));
		int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
		float spacing = 30.f / static_cast<float>(side);
		for (int i = 0; i < n; ++i) {
			TriMesh* mesh = new TriMesh(cube.get());
			mesh->autoRelease = true;
			mesh->addTexture(texture);
			mesh->scaleModeMin = GL_LINEAR;
			// Uploaded now, so that both loops draw from filled buffers.
			mesh->clean();
			MeshEntity* entity = new MeshEntity(mesh, shader, true);
			float x = (static_cast<float>(i % side) - (side - 1) / 2.f) * spacing;
			float y = (static_cast<float>(i / side) - (side - 1) / 2.f) * spacing;
			entity->childTransform->translate(x, y, 0.f, false);
			entity->childTransform->setOrientation(glm::angleAxis(0.6f, glm::normalize(glm::vec3(1.f, 1.f, 0.f))));
			entity->childTransform->scale(spacing);
			root->addChild(entity, false);
			entities.push_back(entity);
			vaos.push_back(mesh->vaoId);
			models.push_back(entity->childTransform->getCumulativeModelMatrix());
		}
	}
};

void beginFrame() {
	glViewport(0, 0, windowSize, windowSize);
	glClearColor(0.1f, 0.1f, 0.1f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void drawEngineFrame(Scene& scene, MatrixStack& stack, RenderOptions& options) {
	beginFrame();
	stack.setCamera(view, projection);
	stack.resetCurrentMatrix();
	options.shader = nullptr;
	scene.root->render(&stack, &options);
	glFinish();
}

// What a hand-written renderer does with the same program: per-frame uniforms once, then per
// cube its two matrices, its texture and its draw.
struct PlainLoop {
	GLuint program;
	GLint model, viewLocation, projectionLocation, mvp, sampler, light;

	PlainLoop() : program(static_cast<GLuint>(shader->programId)) {
		model = glGetUniformLocation(program, "modelMat");
		viewLocation = glGetUniformLocation(program, "viewMat");
		projectionLocation = glGetUniformLocation(program, "projectionMat");
		mvp = glGetUniformLocation(program, "MVP");
		sampler = glGetUniformLocation(program, "benchTexture");
		light = glGetUniformLocation(program, "benchLightDirection");
	}

	void drawFrame(const Scene& scene) const {
		beginFrame();
		glUseProgram(program);
		glUniformMatrix4fv(viewLocation, 1, GL_FALSE, glm::value_ptr(view));
		glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, glm::value_ptr(projection));
		glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -0.8f, -0.45f));
		glUniform3fv(light, 1, glm::value_ptr(direction));
		glUniform1i(sampler, 0);
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, texture->textureId);
		const glm::mat4 viewProjection = projection * view;
		for (size_t i = 0; i < scene.vaos.size(); ++i) {
			glm::mat4 m = viewProjection * scene.models[i];
			glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(scene.models[i]));
			glUniformMatrix4fv(mvp, 1, GL_FALSE, glm::value_ptr(m));
			glBindTexture(GL_TEXTURE_2D, texture->textureId);
			glBindVertexArray(scene.vaos[i]);
			glDrawRangeElements(GL_TRIANGLES, 0, 36, 36, GL_UNSIGNED_INT, nullptr);
		}
		glBindVertexArray(0);
		glFinish();
	}
};

std::vector<unsigned char> readFrame() {
	std::vector<unsigned char> pixels(windowSize * windowSize * 4);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, windowSize, windowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	return pixels;
}

// Draws the scene once each way and compares the pictures; an empty text when they match.
std::string checkSamePicture(Scene& scene) {
	MatrixStack stack;
	RenderOptions options;
	drawEngineFrame(scene, stack, options);
	std::vector<unsigned char> engine = readFrame();
	PlainLoop().drawFrame(scene);
	std::vector<unsigned char> plain = readFrame();
	size_t differing = 0, lit = 0;
	for (size_t i = 0; i < engine.size(); i += 4) {
		differing += std::abs(engine[i] - plain[i]) > 2 || std::abs(engine[i + 1] - plain[i + 1]) > 2;
		lit += engine[i] > 40;
	}
	if (lit == 0) {
		return "the engine drew nothing";
	}
	if (differing > 0) {
		return std::to_string(differing) + " pixels differ between the engine and the plain loop";
	}
	return "";
}

// Builds the scene for one run; a scene the two loops draw differently ends the run with the reason.
std::unique_ptr<Scene> checkedScene(benchmark::State& state) {
	auto scene = std::make_unique<Scene>(static_cast<int>(state.range(0)));
	std::string problem = checkSamePicture(*scene);
	if (!problem.empty()) {
		state.SkipWithError(problem.c_str());
		return nullptr;
	}
	return scene;
}

void Engine(benchmark::State& state) {
	std::unique_ptr<Scene> scene = checkedScene(state);
	if (!scene) {
		return;
	}
	MatrixStack stack;
	RenderOptions options;
	for (auto _ : state) {
		drawEngineFrame(*scene, stack, options);
	}
}

void PlainGL(benchmark::State& state) {
	std::unique_ptr<Scene> scene = checkedScene(state);
	if (!scene) {
		return;
	}
	PlainLoop loop;
	for (auto _ : state) {
		loop.drawFrame(*scene);
	}
}

// Each size is measured both ways one after the other, so that a change of machine load falls
// on both alike; real time, because the rasteriser's threads do much of the work.
void registerBenchmarks() {
	for (int n : {1, 100, 1000}) {
		for (auto [name, function] : {std::pair{"Engine", Engine}, std::pair{"PlainGL", PlainGL}}) {
			benchmark::RegisterBenchmark(name, function)
			    ->Arg(n)
			    ->Unit(benchmark::kMillisecond)
			    ->UseRealTime()
			    ->Repetitions(3)
			    ->ReportAggregatesOnly(true);
		}
	}
}

// The console report, then one line per scene size with both times per frame (the median of
// the repetitions) and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
	std::map<std::string, std::map<long, double>> milliseconds;

	void ReportRuns(const std::vector<Run>& runs) override {
		ConsoleReporter::ReportRuns(runs);
		for (const Run& run : runs) {
			bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
			if (run.error_occurred || !(median || run.run_type == Run::RT_Iteration)) {
				continue;
			}
			std::string name = run.run_name.function_name;
			long n = std::strtol(run.run_name.args.c_str(), nullptr, 10);
			milliseconds[name][n] = run.GetAdjustedRealTime();
		}
	}

	void Finalize() override {
		ConsoleReporter::Finalize();
		std::printf("\n%8s %14s %14s %8s\n", "meshes", "engine ms", "plain GL ms", "ratio");
		for (const auto& [n, engine] : milliseconds["Engine"]) {
			auto plain = milliseconds["PlainGL"].find(n);
			if (plain == milliseconds["PlainGL"].end()) {
				continue;
			}
			std::printf("%8ld %14.3f %14.3f %8.2f\n", n, engine, plain->second, engine / plain->second);
		}
	}
};

bool openWindow() {
	if (!glfwInit()) {
		std::fprintf(stderr, "GLFW could not start: is there an X display (run under xvfb-run)?\n");
		return false;
	}
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
	vesk::window = glfwCreateWindow(windowSize, windowSize, "vesk draw benchmark", nullptr, nullptr);
	if (vesk::window == nullptr) {
		std::fprintf(stderr, "no window with an OpenGL context\n");
		return false;
	}
	glfwMakeContextCurrent(vesk::window);
	glfwSwapInterval(0);
	glewExperimental = GL_TRUE;
	if (glewInit() != GLEW_OK) {
		std::fprintf(stderr, "GLEW could not start\n");
		return false;
	}
	while (glGetError() != GL_NO_ERROR) {
	}
	glEnable(GL_DEPTH_TEST);
	return true;
}

void buildShaderAndTexture() {
	shader = new ComponentShaderBase(true);
	shader->components.push_back(new ShaderComponentMVP(shader));
	shader->components.push_back(new TexturedLightComponent(shader));
	shader->compileShader();
	shader->name = "draw benchmark shader";
	shader->incrementReferenceCount();
	shader->load();

	// A 64 x 64 checkerboard.
	texture = new ProgrammaticTexture(false);
	texture->width = texture->height = 64;
	texture->channels = 4;
	texture->numPixels = 64 * 64;
	texture->numBytes = 64 * 64 * 4;
	auto* pixels = static_cast<unsigned char*>(std::malloc(texture->numBytes));
	for (int i = 0; i < texture->numPixels; ++i) {
		bool light = ((i % 64) / 8 + (i / 64) / 8) % 2 == 0;
		unsigned char level = light ? 230 : 90;
		pixels[i * 4] = level;
		pixels[i * 4 + 1] = level;
		pixels[i * 4 + 2] = static_cast<unsigned char>(level / 2);
		pixels[i * 4 + 3] = 255;
	}
	texture->setData(pixels);
	texture->incrementReferenceCount();
	glBindTexture(GL_TEXTURE_2D, texture->textureId);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

} // namespace

int main(int argc, char** argv) {
	// The driver allocates and frees large blocks every frame. With glibc's adaptive threshold
	// those come fresh from mmap (page faults and copies) until some earlier, larger free raises
	// it, so a loop's time would depend on what ran before it. A fixed threshold keeps them on
	// the heap for every loop alike.
	mallopt(M_MMAP_THRESHOLD, 256 << 20);
	mallopt(M_TRIM_THRESHOLD, 512 << 20);
	if (!openWindow()) {
		return 1;
	}
	buildShaderAndTexture();
	registerBenchmarks();
	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();

	texture->release();
	shader->unload();
	shader->release();
	glfwDestroyWindow(vesk::window);
	glfwTerminate();
	return 0;
}
