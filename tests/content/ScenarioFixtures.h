#pragma once
// Helpers of the tests that build scenarios: small stand-ins for the five built-in files under
// "assets/engine basics/" (with the four type folders their paths pass through), each telling
// itself apart from content a test writes, and a test base that gives a scenario what it needs
// besides the GL context (FreeType in the engine's handle) and destroys the default assets after
// every test, so each test starts without them.

#include "audio/NodeOpenAL.h"
#include "audio/SoundFixtures.h"
#include "content/ContentFixtures.h"
#include "content/ResourceManager.h"
#include "content/Scenario.h"
#include "render/ImageFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fixtures {

// What the stand-ins hold.
constexpr long builtInSoundFrames = 4410;
// The rectangle of the built-in sampler definition.
constexpr float builtInSampler[4] = {1, 2, 6, 5};
// The built-in mesh has two shapes, a triangle and then a quad (two triangles).
constexpr int builtInMeshShapes = 2;
const std::string systemFont = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";

inline void writeBuiltInFiles() {
	for (const char* folder : {"assets/textures", "assets/audio", "assets/fonts", "assets/meshes"}) {
		std::filesystem::create_directories(folder);
	}
	const std::string basics = "assets/engine basics/";
	writeBytes(basics + "img_vorrid.jpg", colourJpeg());
	writeBytes(basics + "img_vorrid.jpg.def", R"({"t": "img_vorrid.jpg", "u": 1, "v": 2, "w": 6, "h": 5})");
	ASSERT_TRUE(soundfixtures::writeTone(basics + "SCENE.ogg", builtInSoundFrames, 0.5, SF_FORMAT_OGG));
	std::filesystem::copy_file(systemFont, basics + "OpenSans-Regular.ttf",
	                           std::filesystem::copy_options::overwrite_existing);
	writeBytes(basics + "Nimbrel2_logo.obj", "o triangle\n"
	                                        "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
	                                        "f 1 2 3\n"
	                                        "o quad\n"
	                                        "v 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
	                                        "f 4 5 6 7\n");
}

// No default asset exists, and no static points at one.
inline void expectNoDefaultAssets() {
	EXPECT_TRUE(Scenario::defaultAssets.empty());
	EXPECT_EQ(Scenario::defaultTexture, nullptr);
	EXPECT_EQ(Scenario::defaultTextureSampler, nullptr);
	EXPECT_EQ(Scenario::defaultAudio, nullptr);
	EXPECT_EQ(Scenario::defaultFont, nullptr);
	EXPECT_EQ(Scenario::defaultMesh, nullptr);
}

// Tests that build scenarios on the shared GL context.
class ScenarioTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		writeBuiltInFiles();
		startFreeType();
	}
	static void TearDownTestSuite() {
		stopFreeType();
		NodeOpenAL::closeOpenAL();
	}
	void TearDown() override {
		ResourceManager::destruct();
		Scenario::destroyDefaultAssets();
	}

	// A scenario file of the given text under a name of the test's own.
	static std::string writeScenario(const std::string& name, const std::string& text) {
		const std::string path = "scenarios/" + name + ".json";
		writeBytes(path, text);
		return path;
	}
};

} // namespace fixtures
