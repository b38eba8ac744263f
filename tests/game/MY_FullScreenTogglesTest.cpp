// Full screen on and off again and again in one run, on both scenes. Each toggle unloads every GL
// object and loads it again in the new window's context; after each, both scenes draw without a
// GL error, and every shader and texture that was loaded before is loaded again and holds an
// object of the current context: the context's own object (no two of them share a name, which a
// name left over from the old context could) of the texture's own size. The test command toggles
// 5 times; scripts/soak.sh 50 (VESK_TOGGLES).

#include "GameFixture.h"

#include "MY_Scene_Main.h"

#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "content/Scenario.h"
#include "core/Entity.h"
#include "core/Transform.h"
#include "render/MeshInterface.h"
#include "render/Shader.h"
#include "render/StandardFrameBuffer.h"
#include "render/Texture.h"
#include "render/TextureSampler.h"
#include "support/ResidentMemory.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The textures of the game, each once, with where it was found.
class TextureList {
public:
	std::map<Texture*, std::string> found;

	void add(Texture* texture, const std::string& where) {
		if (texture != nullptr) {
			found.emplace(texture, where);
		}
	}

	void addAsset(Asset* asset, const std::string& where) {
		if (auto* texture = dynamic_cast<AssetTexture*>(asset)) {
			add(texture->texture, where + " " + asset->id);
		} else if (auto* sampler = dynamic_cast<AssetTextureSampler*>(asset); sampler && sampler->sampler) {
			add(sampler->sampler->texture, where + " sampler " + asset->id);
		}
	}

	// The meshes' textures below a node of a scene's tree.
	void addTree(NodeChild* node, const std::string& where, std::set<NodeChild*>& seen) {
		if (node == nullptr || !seen.insert(node).second) {
			return;
		}
		if (auto* mesh = dynamic_cast<MeshInterface*>(node)) {
			for (Texture* texture : mesh->textures) {
				add(texture, where + " mesh");
			}
		}
		if (auto* transform = dynamic_cast<Transform*>(node)) {
			for (NodeChild* child : transform->children) {
				addTree(child, where, seen);
			}
		}
		if (auto* entity = dynamic_cast<Entity*>(node)) {
			addTree(entity->childTransform, where, seen);
		}
	}
};

class FullScreenTogglesTest : public gamefixture::GameTest {
protected:
	std::set<Shader*> loadedShaders() {
		std::set<Shader*> shaders;
		for (Shader* shader : Shader::liveShaders) {
			if (shader->loaded) {
				shaders.insert(shader);
			}
		}
		return shaders;
	}

	std::map<Texture*, std::string> textures() {
		TextureList list;
		for (auto& type : MY_ResourceManager::scenario->assets) {
			for (auto& entry : type.second) {
				list.addAsset(entry.second, "scenario");
			}
		}
		for (Asset* asset : Scenario::defaultAssets) {
			list.addAsset(asset, "default");
		}
		for (auto& scene : game->scenes) {
			std::set<NodeChild*> seen;
			list.addTree(scene.second->childTransform, scene.first, seen);
		}
		return list.found;
	}

	// Every GL error pending in the current context.
	static std::vector<GLenum> errors() {
		std::vector<GLenum> pending;
		for (GLenum error = glGetError(); error != GL_NO_ERROR && pending.size() < 16; error = glGetError()) {
			pending.push_back(error);
		}
		return pending;
	}

	// The shaders and textures loaded at the start are loaded and are the current context's own.
	void expectObjectsOfTheCurrentContext(const std::set<Shader*>& shaders,
	                                      const std::map<Texture*, std::string>& textureList,
	                                      const StandardFrameBuffer& frameBuffer) {
		ASSERT_EQ(glfwGetCurrentContext(), vesk::window);
		std::map<GLuint, Shader*> programs;
		for (Shader* shader : shaders) {
			SCOPED_TRACE(shader->name);
			ASSERT_TRUE(shader->loaded);
			const GLuint program = static_cast<GLuint>(shader->programId);
			EXPECT_EQ(glIsProgram(program), GL_TRUE) << "program " << shader->programId;
			GLint linked = GL_FALSE;
			glGetProgramiv(program, GL_LINK_STATUS, &linked);
			EXPECT_EQ(linked, GL_TRUE);
			EXPECT_TRUE(programs.emplace(program, shader).second)
			    << "program " << program << " is also " << programs[program]->name << "'s";
		}
		std::map<GLuint, Texture*> names;
		for (const auto& [texture, where] : textureList) {
			SCOPED_TRACE(where + ": " + texture->name);
			ASSERT_TRUE(texture->loaded);
			EXPECT_EQ(glIsTexture(texture->textureId), GL_TRUE) << "texture " << texture->textureId;
			EXPECT_TRUE(names.emplace(texture->textureId, texture).second)
			    << "texture " << texture->textureId << " is also " << names[texture->textureId]->name << "'s";
			GLint width = -1, height = -1;
			glBindTexture(GL_TEXTURE_2D, texture->textureId);
			glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
			glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
			EXPECT_EQ(width, texture->width);
			EXPECT_EQ(height, texture->height);
		}
		EXPECT_EQ(glIsFramebuffer(frameBuffer.frameBufferId), GL_TRUE);
		for (const FrameBufferChannel& channel : frameBuffer.frameBufferChannels) {
			if (channel.kind == FrameBufferChannel::Texture) {
				EXPECT_EQ(glIsTexture(channel.id), GL_TRUE);
				EXPECT_TRUE(names.emplace(channel.id, nullptr).second) << "the framebuffer's texture " << channel.id;
			}
		}
		glBindTexture(GL_TEXTURE_2D, 0);
		EXPECT_EQ(errors(), std::vector<GLenum>{});
	}
};

} // namespace

TEST_F(FullScreenTogglesTest, EveryToggleLeavesEveryShaderAndTextureInTheCurrentContext) {
	const char* setting = std::getenv("VESK_TOGGLES");
	const int toggles = setting != nullptr ? std::atoi(setting) : 5;
	MY_Game& game = startGame();
	auto* main = new MY_Scene_Main(&game);
	game.scenes["main"] = main;
	Scene* menu = game.scenes["menu"];
	game.switchScene("main", false);
	loopTick();
	loopTick();
	game.draw(menu);

	const std::set<Shader*> shaders = loadedShaders();
	const std::map<Texture*, std::string> textureList = textures();
	const size_t liveShaders = Shader::liveShaders.size();
	// The game's own: the scenes' shaders, both scenes' pictures and every mesh's texture.
	ASSERT_GE(shaders.size(), 8u);
	ASSERT_GE(textureList.size(), 8u);
	expectObjectsOfTheCurrentContext(shaders, textureList, *main->frameBuffer);

	std::set<Shader*> afterFirst;
	const long residentBefore = residentKiB();
	const auto start = std::chrono::steady_clock::now();
	for (int i = 1; i <= toggles && !HasFatalFailure(); i++) {
		SCOPED_TRACE(testing::Message() << "toggle " << i);
		game.toggleFullScreen();
		ASSERT_EQ(glfwGetWindowMonitor(vesk::window) != nullptr, i % 2 == 1);
		// Both scenes draw, each with its update first; the playing one last, as the game shows it.
		for (Scene* scene : {menu, static_cast<Scene*>(main)}) {
			vesk::inputActive = true;
			scene->update(nextStep());
			clearEdges();
			game.draw(scene);
		}
		EXPECT_EQ(Shader::liveShaders.size(), liveShaders);
		// Loading the game also loads the UI layers, which nothing loads at the start: their
		// shaders join the loaded ones at the first toggle, and the set stays the same from then on.
		const std::set<Shader*> loaded = loadedShaders();
		EXPECT_TRUE(std::includes(loaded.begin(), loaded.end(), shaders.begin(), shaders.end()));
		if (i == 1) {
			afterFirst = loaded;
		}
		EXPECT_EQ(loaded, afterFirst);
		EXPECT_EQ(textures(), textureList);
		expectObjectsOfTheCurrentContext(loaded, textureList, *main->frameBuffer);
	}
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	std::cout << toggles << " full-screen toggles in " << seconds << " s; resident memory " << residentBefore
	          << " KiB before, " << residentKiB() << " KiB after\n";
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
}
