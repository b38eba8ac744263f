// vesk_preview: draws the diorama the way the playing scene does, to judge the content by eye.
// It reads the committed OBJ files with the engine's OBJ loader and the textures with its Texture,
// builds the scene's tree (orbiting camera, light, CLOUDS, ENVIRONMENT, POT, GRASS with its
// offset and hue, CAN below the camera), places the camera and the can for a list of orbit states
// as the scene's update does, renders each into a 64 x 64 framebuffer, shows that through the
// render surface with "assets/RenderSurface_1" at 256 x 256, and writes the pictures side by side
// into one PNG. Also writes the title picture as the title scene layers it. Not part of the game
// or the tests. Run under an X server (xvfb-run). Usage: vesk_preview <assets folder> <out.png>

#include "core/EngineState.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/DirectionalLight.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/PerspectiveCamera.h"
#include "render/RenderSurface.h"
#include "render/StandardFrameBuffer.h"
#include "render/Texture.h"
#include "render/TriMesh.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentDiffuse.h"
#include "shader/ShaderComponentHsv.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"
#include "shader/ShaderComponentUvOffset.h"
#include "shader/UniformNameTables.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int diorama = 64;
constexpr int shown = 256;

struct View {
	const char* label;
	float angle, distance, height;
	float grassOffset, grassHue;
	bool debugCamera = false;
	// Shows only the engine's logo mesh (the default mesh) with the missing-texture picture.
	bool logo = false;
};

// The file's one mesh, read as the game reads it, drawn with nearest filtering.
TriMesh* loadObj(const std::string& path) {
	const std::vector<TriMesh*> meshes = MeshFactory::loadFromObj(path, false);
	if (meshes.size() != 1) {
		std::fprintf(stderr, "%s: %zu meshes, not one\n", path.c_str(), meshes.size());
		std::exit(1);
	}
	TriMesh* mesh = meshes[0];
	mesh->scaleModeMin = GL_NEAREST;
	mesh->scaleModeMag = GL_NEAREST;
	return mesh;
}

ComponentShaderBase* litShader(bool grass, ShaderComponentUvOffset** offset, ShaderComponentHsv** hsv) {
	auto* shader = new ComponentShaderBase(true);
	shader->components.push_back(new ShaderComponentMVP(shader));
	shader->components.push_back(new ShaderComponentDiffuse(shader, false));
	shader->components.push_back(new ShaderComponentTexture(shader, -1));
	if (grass) {
		*offset = new ShaderComponentUvOffset(shader);
		*hsv = new ShaderComponentHsv(shader, 0.f, 1.f, 1.f);
		shader->components.push_back(*offset);
		shader->components.push_back(*hsv);
	}
	shader->compileShader();
	shader->load();
	return shader;
}

// Reads the bound framebuffer's colour (bottom row first) into rows top first.
std::vector<unsigned char> readTopDown(int width, int height) {
	std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	std::vector<unsigned char> flipped(pixels.size());
	for (int y = 0; y < height; y++) {
		std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * width * 4], width * 4,
		            &flipped[static_cast<size_t>(y) * width * 4]);
	}
	return flipped;
}

// The picture's pixels as RGBA, or the end of the program with the file and the decoder's reason.
unsigned char* loadRgba(const std::string& path, int& width, int& height) {
	int channels;
	unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
	if (pixels == nullptr) {
		std::fprintf(stderr, "%s: %s\n", path.c_str(), stbi_failure_reason());
		std::exit(1);
	}
	return pixels;
}

// The title scene's layers: clouds, then the menu picture over them, both as squares of size.
std::vector<unsigned char> title(const std::string& assets, int size) {
	int cw, ch, mw, mh;
	unsigned char* clouds = loadRgba(assets + "/textures/clouds.png", cw, ch);
	unsigned char* menu = loadRgba(assets + "/textures/menu.png", mw, mh);
	std::vector<unsigned char> out(static_cast<size_t>(size) * size * 4);
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++) {
			const unsigned char* c = &clouds[(static_cast<size_t>(y * ch / size) * cw + x * cw / size) * 4];
			const unsigned char* m = &menu[(static_cast<size_t>(y * mh / size) * mw + x * mw / size) * 4];
			for (int k = 0; k < 3; k++) {
				out[(static_cast<size_t>(y) * size + x) * 4 + k] =
				    static_cast<unsigned char>((m[k] * m[3] + c[k] * (255 - m[3])) / 255);
			}
			out[(static_cast<size_t>(y) * size + x) * 4 + 3] = 255;
		}
	}
	stbi_image_free(clouds);
	stbi_image_free(menu);
	return out;
}

} // namespace

int main(int argc, char** argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: vesk_preview <assets folder> <out.png>\n");
		return 2;
	}
	const std::string assets = argv[1];
	if (!glfwInit()) {
		std::fprintf(stderr, "no display: run under xvfb-run\n");
		return 1;
	}
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
	GLFWwindow* window = glfwCreateWindow(shown, shown, "vesk preview", nullptr, nullptr);
	glfwMakeContextCurrent(window);
	glewExperimental = GL_TRUE;
	glewInit();
	while (glGetError() != GL_NO_ERROR) {
	}
	vesk::window = window;
	vesk::deltaTimeCorrection = 1.0;
	initUniformNameTables();

	ShaderComponentUvOffset* grassOffset = nullptr;
	ShaderComponentHsv* grassHsv = nullptr;
	ComponentShaderBase* baseShader = litShader(false, nullptr, nullptr);
	ComponentShaderBase* grassShader = litShader(true, &grassOffset, &grassHsv);

	Transform root;
	auto* camera = new PerspectiveCamera();
	root.addChild(camera);
	auto* light = new DirectionalLight(glm::vec3(1.f), 0.99999f);
	root.addChild(light)->translate(1.f, 1.f, 1.f);
	std::vector<Light*> lights{light};
	MeshEntity* can = nullptr;
	std::vector<MeshEntity*> sceneEntities;
	for (const char* id : {"clouds", "environment", "pot", "grass", "can"}) {
		TriMesh* mesh = loadObj(assets + "/meshes/" + id + ".obj");
		// In the game the texture assets are loaded by the resource manager before any scene.
		auto* texture = new Texture(assets + "/textures/" + id + ".png", true, true, true);
		texture->load();
		mesh->addTexture(texture);
		const bool isGrass = std::string(id) == "grass";
		auto* entity = new MeshEntity(mesh, isGrass ? grassShader : baseShader, true);
		sceneEntities.push_back(entity);
		if (std::string(id) == "can") {
			can = entity;
			camera->childTransform->addChild(entity);
		} else {
			root.addChild(entity);
		}
	}

	MeshEntity* logo = nullptr;
	{
		TriMesh* mesh = loadObj(assets + "/engine basics/Nimbrel2_logo.obj");
		auto* texture = new Texture(assets + "/engine basics/img_vorrid.jpg", true, true, true);
		texture->load();
		mesh->addTexture(texture);
		logo = new MeshEntity(mesh, baseShader, true);
		root.addChild(logo);
	}

	const View views[] = {
	    {"start: angle 0, distance 5, height 3, grass dry", 0.f, 5.f, 3.f, 0.f, -25.f / 360.f},
	    {"orbit 1.6, height 3", 1.6f, 5.f, 3.f, 0.f, -25.f / 360.f},
	    {"orbit 3.2, height 3", 3.2f, 5.f, 3.f, 0.f, -25.f / 360.f},
	    {"orbit 4.7, height 5", 4.7f, 5.f, 5.f, 0.1f, -0.05f},
	    {"watering: angle 0.5, height 6.6, grass half grown", 0.5f, 5.f, 6.6f, 0.25f, -0.02f},
	    {"watering: angle 2.5, height 8", 2.5f, 5.f, 8.f, 0.4f, -0.005f},
	    {"watering: angle 4, distance 3, height 10, grass lush", 4.f, 3.f, 10.f, 0.5f, 0.f},
	    {"close and low: distance 3, height 1", 5.5f, 3.f, 1.f, 0.5f, 0.f},
	    {"far: distance 10, height 2", 0.8f, 10.f, 2.f, 0.f, -25.f / 360.f},
	    {"far and high: distance 10, height 10", 2.f, 10.f, 10.f, 0.5f, 0.f},
	    {"close: grass dry (offset 0, hue -25/360)", 0.3f, 3.f, 2.5f, 0.f, -25.f / 360.f},
	    {"close: grass recovering (offset 0.25, hue -0.02)", 0.3f, 3.f, 2.5f, 0.25f, -0.02f},
	    {"close: grass lush (offset 0.5, hue 0)", 0.3f, 3.f, 2.5f, 0.5f, 0.f},
	    {"debug camera at (5, 1.5, 22.5)", 0.f, 5.f, 3.f, 0.f, 0.f, true},
	    {"the engine's logo mesh with the missing-texture picture", 0.6f, 3.2f, 1.2f, 0.f, 0.f, false, true},
	};
	constexpr int columns = 4;
	const int count = static_cast<int>(sizeof views / sizeof views[0]) + 1;
	const int rows = (count + columns - 1) / columns;
	std::vector<unsigned char> sheet(static_cast<size_t>(columns * shown) * rows * shown * 4, 40);
	auto place = [&](int index, const std::vector<unsigned char>& picture) {
		const int cx = index % columns, cy = index / columns;
		for (int y = 0; y < shown; y++) {
			std::copy_n(&picture[static_cast<size_t>(y) * shown * 4], shown * 4,
			            &sheet[((static_cast<size_t>(cy) * shown + y) * columns * shown + cx * shown) * 4]);
		}
	};

	auto* frameBuffer = new StandardFrameBuffer(true);
	frameBuffer->resize(diorama, diorama);
	auto* screen = new StandardFrameBuffer(true);
	screen->resize(shown, shown);
	auto* surfaceShader = new Shader(assets + "/RenderSurface_1", false, true);
	auto* surface = new RenderSurface(surfaceShader);
	surface->scaleModeMin = GL_NEAREST;
	surface->scaleModeMag = GL_NEAREST;

	Step& step = vesk::step;
	step.targetFrameDuration = 1.0 / 60.0;
	step.deltaTimeCorrection = 1.0;
	for (int index = 0; index < count - 1; index++) {
		const View& view = views[index];
		grassOffset->yOffset = view.grassOffset;
		grassHsv->hue = view.grassHue;
		grassOffset->makeDirty();
		grassHsv->makeDirty();
		for (MeshEntity* entity : sceneEntities) {
			entity->setVisible(!view.logo);
		}
		logo->setVisible(view.logo);
		Transform* orbit = camera->firstParent();
		if (view.debugCamera) {
			orbit->translate(5.f, 1.5f, 22.5f, false);
			camera->yaw = 90.f;
			camera->pitch = -10.f;
			camera->farClip = 1000.f;
			camera->nearClip = 0.01f;
		} else {
			camera->yaw = 0.f;
			camera->pitch = 0.f;
			camera->farClip = 100.f;
			camera->nearClip = 1.f;
		}
		// A few ticks, so the camera's smoothed turn and the can (placed from last tick's spot)
		// settle as they do in the running scene.
		for (int tick = 0; tick < 40; tick++) {
			step.cycles++;
			step.time += step.targetFrameDuration;
			if (!view.debugCamera) {
				orbit->translate(view.distance * std::sin(view.angle), view.height,
				                 view.distance * std::cos(view.angle), false);
			}
			root.update(&step);
			if (view.debugCamera) {
				continue;
			}
			// As the playing scene: the can faces the centre, the camera aims there, and the can
			// sits to the right of, ahead of and below the camera.
			const glm::vec3 centre = view.logo ? glm::vec3(0.f) : glm::vec3(0.f, 1.5f, 0.f);
			can->childTransform->lookAt(centre, glm::vec3(0.f, 1.f, 0.f), 1.f);
			camera->lookAtSpot = centre;
			const glm::vec3 p = camera->childTransform->getWorldPos(0);
			camera->forwardVectorRotated = centre - p;
			const glm::vec3 f = camera->forwardVectorRotated;
			camera->rightVectorRotated = glm::vec3(-f.z, 0.f, f.x);
			const float distanceTarget = view.distance;
			can->childTransform->translate(camera->rightVectorRotated * (0.5f * (1.2f - 0.1f * view.height)) +
			                                   f * ((0.75f * distanceTarget + view.height) * 0.025f) -
			                                   camera->upVectorRotated * 1.5f,
			                               false);
		}

		MatrixStack stack;
		RenderOptions options;
		options.viewPortWidth = diorama;
		options.viewPortHeight = diorama;
		options.lights = &lights;
		frameBuffer->bindFramebuffer();
		glViewport(0, 0, diorama, diorama);
		glClearColor(1.f, 0.f, 1.f, 0.f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		glEnable(GL_DEPTH_TEST);
		glDepthFunc(GL_LEQUAL);
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		baseShader->lightsDirty = true;
		grassShader->lightsDirty = true;
		light->lightDirty = true;
		stack.setCamera(camera->getViewMatrix(), camera->getProjectionMatrix(glm::vec2(diorama, diorama)));
		root.render(&stack, &options);
		if (std::getenv("VESK_PREVIEW_RAW") != nullptr) {
			const std::vector<unsigned char> raw = readTopDown(diorama, diorama);
			stbi_write_png((std::string(argv[2]) + "." + std::to_string(index) + ".png").c_str(), diorama, diorama, 4,
			               raw.data(), diorama * 4);
		}
		FrameBufferInterface::popFramebuffer();

		screen->bindFramebuffer();
		glViewport(0, 0, shown, shown);
		surface->render(frameBuffer->channelAt(0).id);
		const std::vector<unsigned char> picture = readTopDown(shown, shown);
		FrameBufferInterface::popFramebuffer();

		place(index, picture);
		std::printf("%2d: %s\n", index, view.label);
	}
	place(count - 1, title(assets, shown));
	std::printf("%2d: the title scene\n", count - 1);
	const bool written = stbi_write_png(argv[2], columns * shown, rows * shown, 4, sheet.data(), columns * shown * 4);
	glfwDestroyWindow(window);
	glfwTerminate();
	return written ? 0 : 1;
}
