// Draw benchmark: N textured, lit cubes per frame, a share of them turning, drawn
//   engine: by a scene of mesh entities with the composed shader a game uses (matrices, diffuse
//           lighting, texture) and one directional light, through Game::draw and Scene::render;
//   plain:  by a hand-written GL loop with its own program linked from the same GLSL text, over
//           the same meshes' buffers and the same texture.
// Both run in one process on one hidden window, frame about frame (the order swapped every pair),
// so that a change of load on the machine falls on both alike. Every frame ends with the buffer
// swap and glFinish. For each N it first draws both ways into an off-screen framebuffer and
// compares the two pictures in all four channels, at the first frame and again after the cubes
// have turned; then it times frames and reports the medians of the main thread's CPU time and of
// the real time per frame, with the engine-to-plain ratios, and the C++ allocations the engine
// made per frame once settled.
//
// Usage: vesk_draw_bench [--seconds S] [--frames F] [N ...]
//   N          cube counts to measure (default 1 100 1000 5000)
//   --seconds  time spent measuring each count (default 4); --frames F measures F pairs instead
// Exit status 1 when a picture differs, a program does not build or the engine allocates per frame.
// Needs an X display: scripts/bench.sh runs it under Xvfb.

#include "BenchMachine.h"
#include "BenchScene.h"
#include "BenchTiming.h"
#include "BenchWindow.h"
#include "OffscreenTarget.h"
#include "PlainLoop.h"

#include "app/Game.h"
#include "core/EngineState.h"
#include "render/ProgrammaticTexture.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentDiffuse.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"
#include "shader/UniformNameTables.h"
#include "support/AllocationCounter.h"
#include "support/GraphicsDriver.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using benchtiming::median;
using benchtiming::medianRatio;
using benchtiming::realSeconds;
using benchtiming::threadSeconds;

namespace {

// The address sanitizer keeps its own operator new: there the counter sees no allocation.
#ifdef __SANITIZE_ADDRESS__
constexpr bool allocationsCounted = false;
#else
constexpr bool allocationsCounted = true;
#endif

constexpr int windowWidth = 640;
constexpr int windowHeight = 480;

const glm::mat4 view = glm::lookAt(glm::vec3(0.f, 0.f, 40.f), glm::vec3(0.f), glm::vec3(0.f, 1.f, 0.f));
const glm::mat4 projection =
    glm::perspective(glm::radians(45.f), float(windowWidth) / float(windowHeight), 0.1f, 100.f);

struct Options {
	std::vector<int> sizes;
	BenchTiming timing;
};

bool parse(int argc, char** argv, Options& options) {
	const bool read = options.timing.read(argc, argv, [&](int& i) {
		char* end = nullptr;
		const long n = std::strtol(argv[i], &end, 10);
		if (*end != '\0' || n < 1 || n > 100000) {
			return false;
		}
		options.sizes.push_back(static_cast<int>(n));
		return true;
	});
	if (options.sizes.empty()) {
		options.sizes = {1, 100, 1000, 5000};
	}
	return read;
}

bool openWindow() {
	if (!startGlfw()) {
		return false;
	}
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
	vesk::window = openBenchWindow(windowWidth, windowHeight, "vesk draw benchmark");
	if (vesk::window == nullptr) {
		return false;
	}
	glfwSwapInterval(0);
	return true;
}

// The composition of a game scene's mesh shader.
ComponentShaderBase* buildShader() {
	auto* shader = new ComponentShaderBase(true);
	shader->components.push_back(new ShaderComponentMVP(shader));
	shader->components.push_back(new ShaderComponentDiffuse(shader, false));
	shader->components.push_back(new ShaderComponentTexture(shader, -1.f));
	shader->compileShader();
	shader->name = "draw benchmark shader";
	shader->incrementReferenceCount();
	shader->load();
	return shader;
}

// A 64 x 64 checkerboard whose dark squares are translucent, so that blending shows in every
// channel of the picture.
ProgrammaticTexture* buildTexture() {
	auto* texture = new ProgrammaticTexture(true);
	texture->width = texture->height = 64;
	texture->channels = 4;
	texture->numPixels = 64 * 64;
	texture->numBytes = 64 * 64 * 4;
	auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(texture->numBytes)));
	for (int i = 0; i < texture->numPixels; ++i) {
		const bool light = ((i % 64) / 8 + (i / 64) / 8) % 2 == 0;
		pixels[i * 4] = light ? 230 : 90;
		pixels[i * 4 + 1] = light ? 220 : 120;
		pixels[i * 4 + 2] = light ? 110 : 200;
		pixels[i * 4 + 3] = light ? 255 : 160;
	}
	texture->setData(pixels);
	texture->incrementReferenceCount();
	return texture;
}

// One size: the engine's game and scene beside the plain loop.
struct Run {
	BenchScene* scene;
	std::unique_ptr<Game> game;
	std::unique_ptr<PlainLoop> plain;

	Run(int count, ComponentShaderBase* shader, Texture* texture)
	    : scene(new BenchScene(count, shader, texture, view, projection)),
	      game(std::make_unique<Game>("bench", scene, true)),
	      plain(std::make_unique<PlainLoop>(*scene, *shader, view, projection)) {
		scene->game = game.get();
		game->printFPSEnabled = false;
	}

	void engineFrame(int frame) {
		scene->animate(frame);
		game->draw();
		glFinish();
	}

	void plainFrame(int frame) {
		plain->animate(frame);
		plain->draw(windowWidth, windowHeight);
		glfwSwapBuffers(vesk::window);
		glFinish();
	}

	// Both pictures of one frame; an empty text when they are the same in every channel.
	std::string comparePictures(const OffscreenTarget& target, int frame) {
		glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
		engineFrame(frame);
		const std::vector<unsigned char> engine = target.read();
		glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
		plainFrame(frame);
		const std::vector<unsigned char> plainPicture = target.read();
		glBindFramebuffer(GL_FRAMEBUFFER, 0);

		size_t differing = 0, covered = 0, translucent = 0;
		int largest = 0;
		for (size_t i = 0; i < engine.size(); i += 4) {
			bool differs = false;
			for (size_t c = 0; c < 4; ++c) {
				const int difference = std::abs(engine[i + c] - plainPicture[i + c]);
				largest = std::max(largest, difference);
				differs = differs || difference != 0;
			}
			differing += differs;
			covered += engine[i + 3] != 0;
			translucent += engine[i + 3] != 0 && engine[i + 3] != 255;
		}
		if (covered == 0 || translucent == 0) {
			return "the engine drew " + std::string(covered == 0 ? "nothing" : "no translucent texel") + " at frame " +
			       std::to_string(frame);
		}
		if (differing > 0) {
			return std::to_string(differing) + " pixels differ between the engine and the plain loop at frame " +
			       std::to_string(frame) + " (by up to " + std::to_string(largest) + ")";
		}
		return "";
	}
};

struct Figures {
	int count = 0;
	int pairs = 0;
	double engineCpu = 0, plainCpu = 0, engineReal = 0, plainReal = 0;
	// Medians of the ratios of the two frames of each pair, which ran next to each other.
	double cpuRatio = 0, realRatio = 0;
	double allocationsPerFrame = 0;
};

} // namespace

int main(int argc, char** argv) {
	Options options;
	if (!parse(argc, argv, options)) {
		std::fprintf(stderr, "usage: %s [--seconds S] [--frames F] [N ...]\n", argv[0]);
		return 2;
	}
	benchtiming::keepLargeBlocksOnHeap();
	keepGraphicsDriverLoaded();
	if (!openWindow()) {
		return 1;
	}
	initUniformNameTables();
	ComponentShaderBase* shader = buildShader();
	ProgrammaticTexture* texture = buildTexture();
	std::printf("%s\n", describeMachine().c_str());

	int status = 0;
	std::vector<Figures> table;
	{
		OffscreenTarget target(windowWidth, windowHeight);
		for (int count : options.sizes) {
			Run run(count, shader, texture);
			if (!run.plain->problem.empty()) {
				std::fprintf(stderr, "%s\n", run.plain->problem.c_str());
				status = 1;
				break;
			}
			std::string problem = run.comparePictures(target, 0);
			// A few frames for the driver and the caches to settle, both ways.
			const int warmUp = 8;
			for (int frame = 1; frame <= warmUp && problem.empty(); ++frame) {
				run.engineFrame(frame);
				run.plainFrame(frame);
			}

			Figures figures;
			figures.count = count;
			std::vector<double> engineCpu, plainCpu, engineReal, plainReal;
			long engineAllocations = 0;
			const double start = realSeconds();
			int frame = warmUp + 1;
			for (int pair = 0; problem.empty() && !options.timing.enough(pair, start); ++pair, ++frame) {
				for (int side = 0; side < 2; ++side) {
					const bool engineSide = (side + pair) % 2 == 0;
					const double cpu0 = threadSeconds(), real0 = realSeconds();
					if (engineSide) {
						allocationcounter::allocations = 0;
						allocationcounter::counting = true;
						run.engineFrame(frame);
						allocationcounter::counting = false;
						engineAllocations += allocationcounter::allocations;
					} else {
						run.plainFrame(frame);
					}
					const double cpu = threadSeconds() - cpu0, real = realSeconds() - real0;
					(engineSide ? engineCpu : plainCpu).push_back(cpu * 1000);
					(engineSide ? engineReal : plainReal).push_back(real * 1000);
				}
				++figures.pairs;
			}
			if (problem.empty()) {
				problem = run.comparePictures(target, frame);
			}
			if (!problem.empty()) {
				std::fprintf(stderr, "%d cubes: %s\n", count, problem.c_str());
				status = 1;
				break;
			}
			figures.engineCpu = median(engineCpu);
			figures.plainCpu = median(plainCpu);
			figures.engineReal = median(engineReal);
			figures.plainReal = median(plainReal);
			figures.cpuRatio = medianRatio(engineCpu, plainCpu);
			figures.realRatio = medianRatio(engineReal, plainReal);
			figures.allocationsPerFrame =
			    figures.pairs > 0 ? static_cast<double>(engineAllocations) / figures.pairs : 0.0;
			if (engineAllocations > 0) {
				std::fprintf(stderr, "%d cubes: the engine allocated %ld times in %d frames\n", count,
				             engineAllocations, figures.pairs);
				status = 1;
			}
			table.push_back(figures);
			std::fflush(stdout);
		}
	}

	std::printf("\nmedians per frame (main-thread CPU time and real time) of the engine through Game::draw and\n"
	            "of the plain loop; each ratio is the median of the ratios of frames drawn side by side\n");
	std::printf("%7s %6s | %10s %10s %6s | %10s %10s %6s | %s\n", "meshes", "frames", "engine CPU", "plain CPU",
	            "ratio", "engine real", "plain real", "ratio", "engine allocations");
	for (const Figures& f : table) {
		std::printf("%7d %6d | %8.3f ms %8.3f ms %6.3f | %8.3f ms %8.3f ms %6.3f | ", f.count, f.pairs, f.engineCpu,
		            f.plainCpu, f.cpuRatio, f.engineReal, f.plainReal, f.realRatio);
		if (allocationsCounted) {
			std::printf("%.0f per frame\n", f.allocationsPerFrame);
		} else {
			std::printf("not counted in this build\n");
		}
	}

	texture->release();
	shader->unload();
	shader->release();
	glfwDestroyWindow(vesk::window);
	vesk::window = nullptr;
	glfwTerminate();
	return status;
}
