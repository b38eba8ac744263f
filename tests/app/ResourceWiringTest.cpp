// The resource manager as the application frame uses it, on the started engine under the
// (virtual) X display: the full-screen switch unloads the registered scenario and the default
// assets in the old context and loads them in the new one, so a textured mesh asset still draws
// its texture after F11 twice; the shut-down deletes the default assets, and a second start-up in
// the same process builds them again.

#include "app/Configuration.h"
#include "app/Game.h"
#include "app/Scene.h"
#include "app/Vesk.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/Font.h"
#include "content/ScenarioFixtures.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/RenderTestKit.h"
#include "render/Texture.h"
#include "render/TriMesh.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"

#include "SplashlessGame.h"
#include "StartedEngineFixture.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using rendertest::Pixel;

namespace {

// Draws one mesh, textured through a composed shader, over the whole window. It draws the mesh
// itself instead of through a mesh entity, so that nothing but the resource manager unloads and
// loads the mesh and its texture around a full-screen switch.
class TexturedMeshScene : public Scene {
public:
	MeshInterface* mesh;
	ComponentShaderBase* shader = new ComponentShaderBase(true);
	int renders = 0;

	TexturedMeshScene(Game* game, MeshInterface* mesh) : Scene(game), mesh(mesh) {
		shader->incrementReferenceCount();
		shader->components = {new ShaderComponentMVP(shader), new ShaderComponentTexture(shader, -1.f)};
		shader->compileShader();
		shader->load();
	}
	~TexturedMeshScene() override { shader->release(); }

	void load() override {
		shader->load();
		Scene::load();
	}
	void unload() override {
		shader->unload();
		Scene::unload();
	}

	void render(MatrixStack*, RenderOptions* options) override {
		renders++;
		glDisable(GL_DEPTH_TEST);
		glClearColor(0.f, 0.f, 0.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT);
		MatrixStack identity;
		identity.setCamera(glm::mat4(1.f), glm::mat4(1.f));
		options->shader = shader;
		// The mesh's vertex array is new after each reload.
		mesh->configureDefaultVertexAttributes(shader);
		mesh->render(&identity, options);
		options->shader = nullptr;
	}
};

class ResourceWiringTest : public StartedEngineFixture {
protected:
	void SetUp() override {
		fixtures::writeBuiltInFiles();
		StartedEngineFixture::SetUp();
	}
	void TearDown() override {
		// The registered scenario goes while the GL context exists, before the shut-down.
		ResourceManager::unload();
		ResourceManager::destruct();
		StartedEngineFixture::TearDown();
	}

	// Builds the scenario at path and registers and loads it as the game's resource manager does.
	static Scenario* registerScenario(const std::string& path) {
		auto* scenario = new Scenario(path);
		ResourceManager::resources.push_back(scenario);
		ResourceManager::load();
		return scenario;
	}
};

// The pixels at the centres of the window's four quarters, after the scene is drawn into the back
// buffer: top left, top right, bottom left, bottom right.
std::vector<Pixel> drawQuarters(Scene* scene) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	glViewport(0, 0, width, height);
	MatrixStack stack;
	RenderOptions options;
	options.viewPortWidth = width;
	options.viewPortHeight = height;
	scene->render(&stack, &options);
	glFinish();
	return {rendertest::readPixel(width / 4, height * 3 / 4), rendertest::readPixel(width * 3 / 4, height * 3 / 4),
	        rendertest::readPixel(width / 4, height / 4), rendertest::readPixel(width * 3 / 4, height / 4)};
}

} // namespace

TEST_F(ResourceWiringTest, AfterFullScreenThereAndBackATexturedMeshAssetStillDrawsItsTexture) {
	// Rows from the top: red, green; blue, white. The quad's texture coordinates show it upright.
	ASSERT_TRUE(fixtures::writePng("assets/textures/wiring/quarters.png", 2, 2, 3,
	                               {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
	fixtures::writeBytes("assets/meshes/wiring/quad.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
	                                                     "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
	                                                     "f 1/1 2/2 3/3 4/4\n");
	const std::string path = "scenarios/wiring.json";
	fixtures::writeBytes(path, R"({"assets": [
		{"id": "QUARTERS", "type": "texture", "src": "wiring/quarters.png"},
		{"id": "QUAD", "type": "mesh", "src": "wiring/quad.obj"}
	]})");
	LogCapture log;
	Scenario* scenario = registerScenario(path);
	AssetTexture* texture = scenario->getTexture("QUARTERS");
	TriMesh* quad = scenario->getMesh("QUAD")->meshes.at(0);
	quad->addTexture(texture->texture);
	quad->scaleModeMag = GL_NEAREST;
	quad->scaleModeMin = GL_NEAREST;

	auto* scene = new TexturedMeshScene(nullptr, quad);
	SplashlessGame game("only", scene, true);
	scene->game = &game;
	game.init();

	const Pixel red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
	const std::vector<Pixel> quarters{red, green, blue, white};
	EXPECT_EQ(drawQuarters(scene), quarters) << "before the switch";
	for (int toggle = 0; toggle < 2; ++toggle) {
		SCOPED_TRACE(toggle == 0 ? "to full screen" : "back to a window");
		// What F11 does in the game's scenes.
		game.toggleFullScreen();
		ASSERT_EQ(Configuration.fullscreen, toggle == 0);

		// Everything registered and every default asset was unloaded and loaded again, into the
		// new context.
		EXPECT_TRUE(scenario->loaded);
		EXPECT_TRUE(texture->loaded);
		EXPECT_TRUE(glIsTexture(texture->texture->textureId));
		EXPECT_TRUE(glIsVertexArray(quad->vaoId));
		for (Asset* asset : Scenario::defaultAssets) {
			EXPECT_TRUE(asset->loaded) << asset->type;
		}
		EXPECT_TRUE(glIsTexture(Scenario::defaultTexture->texture->textureId));
		EXPECT_TRUE(glIsVertexArray(Scenario::defaultMesh->meshes.at(0)->vaoId));

		const int renders = scene->renders;
		EXPECT_TRUE(loopUntil(game, [&] { return scene->renders >= renders + 2; })) << "the loop draws on the new window";
		EXPECT_EQ(drawQuarters(scene), quarters);
		expectNoGLError();
	}
	EXPECT_EQ(log.count(Log::Level::Error), 0u) << log.texts(Log::Level::Error).front();
	EXPECT_EQ(log.count(Log::Level::Warning), 0u) << log.texts(Log::Level::Warning).front();
}

TEST_F(ResourceWiringTest, ShutDownDeletesTheDefaultAssetsAndASecondStartUpBuildsThemAgain) {
	const std::string path = "scenarios/restart.json";
	fixtures::writeBytes(path, R"({"assets": []})");
	registerScenario(path);
	ASSERT_EQ(Scenario::defaultAssets.size(), 5u);

	ResourceManager::unload();
	ResourceManager::destruct();
	vesk::destruct();
	fixtures::expectNoDefaultAssets();

	vesk::initialize();
	LogCapture log;
	Scenario* scenario = registerScenario(path);
	ASSERT_EQ(Scenario::defaultAssets.size(), 5u);
	for (Asset* asset : Scenario::defaultAssets) {
		EXPECT_TRUE(asset->loaded) << asset->type;
		EXPECT_EQ(asset->scenario, scenario);
	}
	// The fallbacks are the new defaults, alive in the new context and the new FreeType.
	EXPECT_EQ(scenario->getTexture("gone"), Scenario::defaultTexture);
	EXPECT_TRUE(glIsTexture(Scenario::defaultTexture->texture->textureId));
	AssetFont* font = scenario->getFont("gone");
	ASSERT_EQ(font, Scenario::defaultFont);
	EXPECT_NE(font->font->face, nullptr);
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	expectNoGLError();
}
