// Texture and sampler assets on a real GL context: a texture asset loads, unloads and reloads
// its texture; a sampler asset reads its definition file, builds and loads its sampler at once,
// and survives definitions that are partial, wrong or unreadable. Every file is a fixture the
// tests write into their scratch folder.

#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "content/ContentFixtures.h"
#include "render/ImageFixtures.h"
#include "render/Texture.h"
#include "render/TextureSampler.h"
#include "support/GLEnvironment.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The one warning the "no src" case expects, though the built-in definition that case writes
// parses and its rectangle (2, 3, 4, 5) is the one the sampler ends up with.
const std::string vorridDefinition = "Could not parse texture sampler definition, using vorrid default";

// The pictures the definitions name: small, odd-sized PNGs, and the built-in picture's stand-in.
void writeImage(const std::string& path) {
	// A 3 by 2 picture with 3 channels; an ASSERT in a helper returns from the helper only, so a
	// failed write is reported and the calling test goes on.
	ASSERT_TRUE(fixtures::writePng(path, 3, 2, 3, fixtures::patternPixels(3, 2, 3)));
}

void writeBuiltInPicture() {
	// The fallback for every definition without a usable "t" and for an entry without "src"; the
	// cases that fall back write no picture of their own, so this file must exist first.
	fixtures::writeBytes("assets/engine basics/img_vorrid.jpg", fixtures::colourJpeg());
}

} // namespace

TEST(AssetTextureGL, LoadsUnloadsAndReloadsItsTextureFromKeptPixels) {
	const std::vector<unsigned char> pixels = fixtures::patternPixels(3, 2, 3);
	ASSERT_TRUE(fixtures::writePng("assets/textures/texture-asset/a.png", 3, 2, 3, pixels));
	std::unique_ptr<AssetTexture> asset(AssetTexture::create(
	    fixtures::json(R"({"id": "a", "type": "texture", "src": "texture-asset/a.png"})"), nullptr));
	// Kept across unload and reload: the checks below assume the asset holds the same Texture
	// object the whole time.
	Texture* texture = asset->texture;

	asset->load();
	EXPECT_TRUE(asset->loaded);
	ASSERT_TRUE(texture->loaded);
	// Saved so that the second load can be compared with it and the unload can be shown to delete
	// this GL name.
	const GLuint id = texture->textureId;
	EXPECT_EQ(fixtures::readTexture(id, 3, 2, 3), pixels);
	asset->load();
	EXPECT_EQ(texture->textureId, id) << "a loaded asset does not load again";

	asset->unload();
	EXPECT_FALSE(asset->loaded);
	EXPECT_FALSE(texture->loaded);
	EXPECT_FALSE(glIsTexture(id));
	// An ASSERT because the reload below only works from these kept pixels once the file is
	// removed.
	ASSERT_NE(texture->data, nullptr) << "the pixels stay for the next load";

	// The file is gone: the next load uploads what the texture kept.
	std::filesystem::remove("assets/textures/texture-asset/a.png");
	LogCapture log;
	asset->load();
	EXPECT_EQ(log.count(Log::Level::Error), 0u);
	// Read through the current textureId, because the reload may be given a GL name other than the
	// first one.
	EXPECT_EQ(fixtures::readTexture(texture->textureId, 3, 2, 3), pixels);
	// Run after every GL call of the test, so it catches an error from any of them.
	expectNoGLError();
}

TEST(AssetTextureSamplerGL, ReadsTheRectangleAndThePictureOfItsDefinition) {
	const std::string vorrid = "assets/engine basics/img_vorrid.jpg";
	const struct {
		const char* name;
		const char* entry;
		const char* definitionPath;
		const char* definition;
		// The expected sampler rectangle; a member that is missing, or that converts without loss,
		// keeps its default of 0, 0, 256, 256. In "numbers of the wrong kind", "left" gives 0 with
		// a warning, null gives 0 without one, true gives 1, and 1e300 overflows a float, so h
		// stays 256 with a warning.
		float u, v, w, h;
		// The texture's expected path: "t" is taken relative to the definition's folder with
		// backslashes turned into slashes, so "img\\x.png" beside "s3/d.def" gives
		// "assets/textures/s3/img/x.png".
		std::string image;
		std::vector<std::string> warnings;
	} cases[] = {
	    // clang-format off
	    {"complete", R"({"src": "s1/d.def"})", "assets/textures/s1/d.def",
	     R"({"u": 1, "v": 2.5, "w": 30, "h": 40, "t": "x.png", "unknown": [1]})",
	     1, 2.5f, 30, 40, "assets/textures/s1/x.png", {}},
	    {"only the picture", R"({"src": "s2/d.def"})", "assets/textures/s2/d.def",
	     R"({"t": "x.png"})",
	     0, 0, 256, 256, "assets/textures/s2/x.png", {}},
	    {"picture in a sub-folder", R"({"src": "s3/d.def"})", "assets/textures/s3/d.def",
	     R"(/* lenient */ {"t": "img\\x.png", "w": 16})",
	     0, 0, 16, 256, "assets/textures/s3/img/x.png", {}},
	    {"definition behind a backslash", R"({"src": "s4\\d.def"})", "assets/textures/s4/d.def",
	     R"({"t": "x.png"})",
	     0, 0, 256, 256, "assets/textures/s4/x.png", {}},
	    {"no picture", R"({"src": "s5/d.def"})", "assets/textures/s5/d.def",
	     R"({"u": 4})",
	     4, 0, 256, 256, vorrid, {}},
	    {"picture of the wrong kind", R"({"src": "s6/d.def"})", "assets/textures/s6/d.def",
	     R"({"t": ["x.png"]})",
	     0, 0, 256, 256, vorrid,
	     {"\"assets/textures/s6/d.def\": \"t\" is not a text; \"assets/engine basics/img_vorrid.jpg\" is used."}},
	    {"numbers of the wrong kind", R"({"src": "s7/d.def"})", "assets/textures/s7/d.def",
	     R"({"u": "left", "v": null, "w": true, "h": 1e300, "t": "x.png"})",
	     0, 0, 1, 256, "assets/textures/s7/x.png",
	     {"\"assets/textures/s7/d.def\": \"u\" is not a number; 0 is used.",
	      "\"assets/textures/s7/d.def\": \"h\" is not a number in the float range; 256 is used."}},
	    {"no src", R"({"id": "s"})", "assets/engine basics/img_vorrid.jpg.def",
	     R"({"u": 2, "v": 3, "w": 4, "h": 5, "t": "img_vorrid.jpg"})",
	     2, 3, 4, 5, vorrid, {vorridDefinition}},
	    // clang-format on
	};
	// Written once, before the loop, because several cases read it.
	writeBuiltInPicture();
	for (const auto& k : cases) {
		SCOPED_TRACE(k.name);
		// Each case has its own folder so the files do not clash; the "no src" case overwrites the
		// built-in definition in the scratch folder.
		fixtures::writeBytes(k.definitionPath, k.definition);
		// The fallback cases write nothing here, so the JPEG written above stays in place.
		if (k.image != vorrid) {
			writeImage(k.image);
		}
		LogCapture log;
		// Construction already reads the definition and uploads the picture, which is why these
		// tests need a GL context.
		std::unique_ptr<AssetTextureSampler> asset(AssetTextureSampler::create(fixtures::json(k.entry), nullptr));
		EXPECT_EQ(log.texts(Log::Level::Warning), k.warnings);
		EXPECT_EQ(log.count(Log::Level::Error), 0u);
		TextureSampler* sampler = asset->sampler;
		ASSERT_NE(sampler, nullptr);
		EXPECT_EQ(sampler->u, k.u);
		EXPECT_EQ(sampler->v, k.v);
		EXPECT_EQ(sampler->width, k.w);
		EXPECT_EQ(sampler->height, k.h);
		Texture* texture = sampler->texture;
		EXPECT_EQ(texture->src, k.image);
		EXPECT_TRUE(texture->storeData);
		EXPECT_TRUE(texture->autoRelease);
		EXPECT_TRUE(texture->useMipmaps);
		// One reference, held by the sampler; the texture asset in AssetTextureTest leaves its
		// count at 0 and autoRelease off.
		EXPECT_EQ(texture->referenceCount, 1);
		// Built means loaded, for the sampler and its texture, though not for the asset.
		EXPECT_TRUE(sampler->loaded);
		EXPECT_TRUE(texture->loaded);
		EXPECT_NE(texture->width, 0);
		// The asset's flag changes only through load(), even though its sampler is already loaded.
		EXPECT_FALSE(asset->loaded);
	}
	expectNoGLError();
}

TEST(AssetTextureSamplerGL, DefinitionsThatCannotBeReadLeaveNoSamplerAndTheAssetUsable) {
	const struct {
		const char* name;
		const char* src;
		bool exists;
		std::string definition;
		std::vector<std::string> errors;
		std::string warningStart;
	} cases[] = {
	    {"syntax error",
	     "b1/d.def",
	     true,
	     R"({"u": 1,, "t": "x.png"})",
	     {},
	     "Texture sampler definition \"assets/textures/b1/d.def\" could not be parsed: * Line 1, Column 9"},
	    {"empty",
	     "b2/d.def",
	     true,
	     "",
	     {},
	     "Texture sampler definition \"assets/textures/b2/d.def\" could not be parsed: "},
	    {"nested past the reader's limit",
	     "b3/d.def",
	     true,
	     std::string(2000, '[') + std::string(2000, ']'),
	     {},
	     "Texture sampler definition \"assets/textures/b3/d.def\" could not be parsed: "},
	    {"not an object",
	     "b4/d.def",
	     true,
	     R"(["x.png", 1, 2])",
	     {},
	     "Texture sampler definition \"assets/textures/b4/d.def\" is not a JSON object."},
	    // Comments are allowed, but not what JsonCpp's newer reader also takes by default.
	    {"trailing comma",
	     "b6/d.def",
	     true,
	     "// the whole sheet\n{\"t\": \"x.png\", \"w\": 8,}",
	     {},
	     "Texture sampler definition \"assets/textures/b6/d.def\" could not be parsed: * Line 2, Column 23\n"
	     "  Missing '}' or object member name\n"},
	    {"byte-order mark",
	     "b7/d.def",
	     true,
	     "\xEF\xBB\xBF{\"t\": \"x.png\"}",
	     {},
	     "Texture sampler definition \"assets/textures/b7/d.def\" could not be parsed: * Line 1, Column 1\n"
	     "  Syntax error: value, object or array expected.\n"},
	    {"missing",
	     "b5/none.def",
	     false,
	     "",
	     {"File \"assets/textures/b5/none.def\" could not be opened for reading."},
	     "Texture sampler definition \"assets/textures/b5/none.def\" could not be parsed: "},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.name);
		const std::string path = std::string("assets/textures/") + k.src;
		// The "missing" case writes nothing, so the open error shows up next to the parse warning.
		if (k.exists) {
			fixtures::writeBytes(path, k.definition);
		}
		LogCapture log;
		std::unique_ptr<AssetTextureSampler> asset(
		    AssetTextureSampler::create(fixtures::json(std::string(R"({"src": ")") + k.src + "\"}"), nullptr));
		EXPECT_EQ(asset->sampler, nullptr);
		EXPECT_EQ(log.texts(Log::Level::Error), k.errors);
		const std::vector<std::string> warnings = log.texts(Log::Level::Warning);
		ASSERT_EQ(warnings.size(), 1u);
		// Only the start of the warning is compared, because for some cases the rest is the JSON
		// reader's own message.
		EXPECT_EQ(warnings[0].substr(0, k.warningStart.size()), k.warningStart);
		// Without a sampler, load and unload still set and clear the asset's flag.
		asset->load();
		EXPECT_TRUE(asset->loaded);
		asset->unload();
		EXPECT_FALSE(asset->loaded);
	}
}

TEST(AssetTextureSamplerGL, LoadsAndUnloadsItsSamplerAndDeletesItWithItself) {
	writeImage("assets/textures/life/x.png");
	fixtures::writeBytes("assets/textures/life/d.def", R"({"t": "x.png"})");
	// A raw pointer, deleted by hand further down so the GL state can be checked right after
	// deletion.
	auto* asset = AssetTextureSampler::create(fixtures::json(R"({"src": "life/d.def"})"), nullptr);
	ASSERT_NE(asset->sampler, nullptr);
	Texture* texture = asset->sampler->texture;
	const GLuint built = texture->textureId;

	asset->load();
	EXPECT_TRUE(asset->loaded);
	// load() on an asset whose sampler was built loaded keeps the GL name made at construction.
	EXPECT_EQ(texture->textureId, built) << "the texture loaded at construction is not loaded again";

	asset->unload();
	EXPECT_FALSE(asset->loaded);
	EXPECT_FALSE(asset->sampler->loaded);
	EXPECT_FALSE(texture->loaded);
	EXPECT_FALSE(glIsTexture(built));

	asset->load();
	ASSERT_TRUE(texture->loaded);
	// The name may differ from the first one, which the unload deleted.
	const GLuint reloaded = texture->textureId;
	EXPECT_TRUE(glIsTexture(reloaded));

	// The sampler goes with the asset, and its texture with its last holder.
	delete asset;
	// Checked on the name from the reload, since the one from construction was already gone.
	EXPECT_FALSE(glIsTexture(reloaded));
	expectNoGLError();
}
