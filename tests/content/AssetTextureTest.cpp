// Texture assets as built from their entries: the file they name, the kind of texture and its
// settings, the built-in picture for a missing "src", and members of the wrong kind. Nothing is
// loaded here, so no GL context is needed (loading is in AssetTextureGLTest).

#include "content/AssetTexture.h"
#include "content/ContentFixtures.h"
#include "render/Texture.h"
#include "render/Texture_NineSliced.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string vorrid = "Loaded texture without a src: Vorrid substitution in effect.";

} // namespace

TEST(AssetTexture, BuildsTheTextureItsEntryDescribesWithoutReadingIt) {
	const struct {
		const char* entry;
		const char* path;
		bool nineSliced;
		bool mipmaps;
		std::vector<std::string> warnings;
	} cases[] = {
	    {R"({"id": "a", "type": "texture", "src": "a.png"})", "assets/textures/a.png", false, true, {}},
	    {R"({"src": "a.png", "nineSliced": true})", "assets/textures/a.png", true, true, {}},
	    {R"({"src": "a.png", "generateMipmaps": false})", "assets/textures/a.png", false, false, {}},
	    {R"({"src": "a.png", "nineSliced": true, "generateMipmaps": false})", "assets/textures/a.png", true, false, {}},
	    // A number counts as true when it is not 0.
	    {R"({"src": "a.png", "nineSliced": 1, "generateMipmaps": 0})", "assets/textures/a.png", true, false, {}},
	    {R"({"src": "ui/button.png"})", "assets/textures/ui/button.png", false, true, {}},
	    {R"({"src": "../engine basics/x.png"})", "assets/textures/../engine basics/x.png", false, true, {}},
	    // Content written on Windows separates folders with backslashes.
	    {R"({"src": "ui\\deep\\button.png"})", "assets/textures/ui/deep/button.png", false, true, {}},
	    {R"({"src": "NO_TEXTURE", "nineSliced": true})", "assets/engine basics/img_vorrid.jpg", true, true, {vorrid}},
	    {R"({"id": "a"})", "assets/engine basics/img_vorrid.jpg", false, true, {vorrid}},
	    // Only the exact sentinel means "none".
	    {R"({"src": "no_texture"})", "assets/textures/no_texture", false, true, {}},
	    // JsonCpp's conversions: a number reads as its text, null as "".
	    {R"({"src": 5})", "assets/textures/5", false, true, {}},
	    {R"({"src": null})", "assets/textures/", false, true, {}},
	    {R"({"id": "g", "src": ["a.png"]})",
	     "assets/engine basics/img_vorrid.jpg",
	     false,
	     true,
	     {"Asset \"g\" of type \"NO_TYPE\": \"src\" is not a text; \"NO_TEXTURE\" is used.", vorrid}},
	    {R"({"id": "g", "type": "texture", "src": "a.png", "nineSliced": "yes", "generateMipmaps": {}})",
	     "assets/textures/a.png",
	     false,
	     true,
	     {"Asset \"g\" of type \"texture\": \"nineSliced\" is not true or false; false is used.",
	      "Asset \"g\" of type \"texture\": \"generateMipmaps\" is not true or false; true is used."}},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.entry);
		LogCapture log;
		std::unique_ptr<AssetTexture> asset(AssetTexture::create(fixtures::json(k.entry), nullptr));
		Texture* texture = asset->texture;
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(texture->src, k.path);
		EXPECT_EQ(dynamic_cast<Texture_NineSliced*>(texture) != nullptr, k.nineSliced);
		EXPECT_EQ(texture->useMipmaps, k.mipmaps);
		EXPECT_TRUE(texture->storeData);
		EXPECT_FALSE(texture->autoRelease);
		EXPECT_EQ(texture->referenceCount, 0);
		EXPECT_FALSE(texture->loaded);
		EXPECT_EQ(texture->data, nullptr) << "the file is read when the asset loads";
		EXPECT_FALSE(asset->loaded);
		EXPECT_EQ(log.texts(Log::Level::Warning), k.warnings);
		EXPECT_EQ(log.count(Log::Level::Error), 0u);
	}
}
