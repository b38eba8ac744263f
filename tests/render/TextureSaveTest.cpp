// Saving texture pixels as TGA, the channel formats, and the fields a new texture starts with.
// None of this needs a GL context: the textures are filled by hand and never loaded.

#include "ImageFixtures.h"
#include "render/ProgrammaticTexture.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A texture holding a copy of the given pixels, as a screenshot fills one.
void fill(ProgrammaticTexture& texture, int width, int height, int channels, const std::vector<unsigned char>& pixels) {
	texture.width = width;
	texture.height = height;
	texture.channels = channels;
	texture.updateSizes();
	texture.data = static_cast<unsigned char*>(std::malloc(pixels.size()));
	std::memcpy(texture.data, pixels.data(), pixels.size());
}

class TextureSave : public testing::Test {
protected:
	void SetUp() override { std::filesystem::create_directories("data/images"); }
};

struct TgaCase {
	const char* name;
	int width, height, channels;
	std::vector<unsigned char> pixels; // top row first
	std::vector<unsigned char> header;
	std::vector<unsigned char> body; // bottom row first, B G R (A) order
};

} // namespace

TEST_F(TextureSave, WritesPlainTgaWithExactHeaderAndBottomRowFirst) {
	const TgaCase cases[] = {
	    {"rgba opaque red first", 2, 1, 4, {255, 0, 0, 255, 1, 2, 3, 4},
	     {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 8}, {0, 0, 255, 255, 3, 2, 1, 4}},
	    // Odd row lengths and repeated pixels: no run-length packets may appear.
	    {"rgb 3x2", 3, 2, 3, {10, 20, 30, 10, 20, 30, 10, 20, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9},
	     {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0},
	     {3, 2, 1, 6, 5, 4, 9, 8, 7, 30, 20, 10, 30, 20, 10, 30, 20, 10}},
	    {"grey 3x2", 3, 2, 1, {1, 2, 3, 4, 5, 6}, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 8, 0}, {4, 5, 6, 1, 2, 3}},
	    {"grey and alpha 1x2", 1, 2, 2, {7, 8, 9, 10}, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 16, 8}, {9, 10, 7, 8}},
	    {"wide 300x1", 300, 1, 1, std::vector<unsigned char>(300, 42),
	     {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2C, 0x01, 1, 0, 8, 0}, std::vector<unsigned char>(300, 42)},
	};
	for (const TgaCase& c : cases) {
		SCOPED_TRACE(c.name);
		ProgrammaticTexture texture(false);
		fill(texture, c.width, c.height, c.channels, c.pixels);
		LogCapture log;
		texture.saveImageData("layout.tga", false);
		EXPECT_TRUE(log.hasInfo("Texture \"data/images/layout.tga\" saved"));
		std::vector<unsigned char> expected = c.header;
		expected.insert(expected.end(), c.body.begin(), c.body.end());
		// No footer follows the pixels.
		EXPECT_EQ(fixtures::readBytes("data/images/layout.tga"), expected);
	}
}

TEST_F(TextureSave, RowsBottomUpAreWrittenInMemoryOrderAndTheChoiceDoesNotLeak) {
	const std::vector<unsigned char> pixels = {1, 2, 3, 4, 5, 6}; // two rows of one RGB pixel
	ProgrammaticTexture texture(false);
	fill(texture, 1, 2, 3, pixels);
	LogCapture log;
	// Bottom-up first, so a flip left switched on would show in the later files.
	texture.saveImageData("up.tga", true);
	texture.saveImageData("down.tga", false);
	texture.saveImageData("up-again.tga", true);
	const auto body = [](const std::string& path) {
		std::vector<unsigned char> bytes = fixtures::readBytes(path);
		return std::vector<unsigned char>(bytes.begin() + 18, bytes.end());
	};
	EXPECT_EQ(body("data/images/up.tga"), (std::vector<unsigned char>{3, 2, 1, 6, 5, 4}));
	EXPECT_EQ(body("data/images/down.tga"), (std::vector<unsigned char>{6, 5, 4, 3, 2, 1}));
	EXPECT_EQ(body("data/images/up-again.tga"), body("data/images/up.tga"));

	// Other writers of the process still see the default row order.
	fixtures::writePng("after-save.png", 1, 2, 3, pixels);
	int w = 0, h = 0, c = 0;
	unsigned char* decoded = stbi_load("after-save.png", &w, &h, &c, 0);
	ASSERT_NE(decoded, nullptr);
	EXPECT_EQ(std::vector<unsigned char>(decoded, decoded + 6), pixels);
	stbi_image_free(decoded);
}

namespace {

// What the log holds of a save that failed: the reason, then the error that may end the program.
std::vector<std::pair<Log::Level, std::string>> notSaved(const std::string& path, const std::string& reason) {
	return {{Log::Level::Warning, "Texture \"" + path + "\" cannot be written: " + reason},
	        {Log::Level::Error, "Texture \"" + path + "\" not saved"}};
}

} // namespace

TEST_F(TextureSave, NamesThePathAndReportsEveryFailureWithItsReason) {
	const std::vector<unsigned char> pixels = {1, 2, 3, 4};
	{
		ProgrammaticTexture texture(false);
		fill(texture, 1, 1, 4, pixels);
		LogCapture log;
		// The name is joined to the folder as given, with no separator of its own.
		texture.saveImageData("a.tga", false);
		EXPECT_TRUE(log.hasInfo("Texture \"data/images/a.tga\" saved"));
		EXPECT_TRUE(std::filesystem::exists("data/images/a.tga"));
	}
	std::filesystem::remove_all("data/images/plain");
	std::ofstream("data/images/plain") << "not a folder";
	const struct {
		const char* name;
		std::function<void(ProgrammaticTexture&)> make;
		std::string file, reason;
	} cases[] = {
	    {"a missing folder", [&](ProgrammaticTexture& t) { fill(t, 1, 1, 4, pixels); }, "no-such-folder/b.tga",
	     "the folder \"data/images/no-such-folder\" does not exist"},
	    {"a file in the folder's place", [&](ProgrammaticTexture& t) { fill(t, 1, 1, 4, pixels); }, "plain/c.tga",
	     "\"data/images/plain\" is not a folder"},
	    // Nothing in memory (a texture whose pixels were freed after upload).
	    {"no pixels", [](ProgrammaticTexture&) {}, "empty.tga", "there are no pixels to save"},
	    {"five channels",
	     [&](ProgrammaticTexture& t) {
		     fill(t, 1, 1, 4, pixels);
		     t.channels = 5;
	     },
	     "five.tga", "a picture has 1 to 4 channels, not 5"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		ProgrammaticTexture texture(false);
		c.make(texture);
		LogCapture log;
		EXPECT_FALSE(texture.saveImageData(c.file, false));
		EXPECT_EQ(log.entries, notSaved("data/images/" + c.file, c.reason));
		EXPECT_FALSE(std::filesystem::exists("data/images/" + c.file));
	}
}

using TextureSaveDeathTest = TextureSave;

// A full disk: the writer's own file call only says that the file opened, and a picture cut short
// used to be reported as saved. Now it is "not saved", a new name holds nothing, and a picture
// saved earlier under the same name (two screenshots in one second) stays whole.
TEST_F(TextureSaveDeathTest, PictureCutShortByAFullDiskIsNotSavedAndLeavesNoPart) {
	std::filesystem::remove_all("data/images/full");
	std::filesystem::create_directories("data/images/full");
	const int side = 64; // 16 KiB of pixels, past the limit below
	const std::vector<unsigned char> small(4, 9), large(side * side * 4, 200);
	ProgrammaticTexture earlier(false);
	fill(earlier, 1, 1, 4, small);
	earlier.saveImageData("full/same.tga", true);
	const std::vector<unsigned char> whole = fixtures::readBytes("data/images/full/same.tga");
	ASSERT_EQ(whole.size(), 22u);

	const auto saveOnAFullDisk = [&] {
		if (!limitFileSize(4096)) {
			std::exit(2);
		}
		ProgrammaticTexture texture(false);
		fill(texture, side, side, 4, large);
		LogCapture log;
		const bool savedSame = texture.saveImageData("full/same.tga", true);
		const bool savedNew = texture.saveImageData("full/new.tga", true);
		auto expected = notSaved("data/images/full/same.tga", "File too large");
		for (const auto& entry : notSaved("data/images/full/new.tga", "File too large")) {
			expected.push_back(entry);
		}
		const bool right = !savedSame && !savedNew && log.entries == expected;
		std::exit(right ? 0 : 1);
	};
	EXPECT_EXIT(saveOnAFullDisk(), testing::ExitedWithCode(0), "");
	EXPECT_EQ(fixtures::readBytes("data/images/full/same.tga"), whole);
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator("data/images/full")) {
		names.push_back(entry.path().filename().string());
	}
	EXPECT_EQ(names, std::vector<std::string>{"same.tga"});
}

TEST_F(TextureSaveDeathTest, FailedSaveEndsTheProgramWhenErrorsDo) {
	EXPECT_DEATH(
	    {
		    Log::throwOnError = true;
		    ProgrammaticTexture texture(false);
		    texture.saveImageData("nothing.tga", false);
	    },
	    "Texture \"data/images/nothing.tga\" not saved");
}

TEST(TextureFields, ChannelCountsMapToFormatsOrThrow) {
	const struct {
		int channels;
		GLenum format;
	} valid[] = {{1, GL_RED}, {2, GL_RG}, {3, GL_RGB}, {4, GL_RGBA}};
	for (const auto& row : valid) {
		EXPECT_EQ(Texture::formatForChannels(row.channels), row.format) << row.channels;
	}
	for (int channels : {0, 5, -1}) {
		try {
			Texture::formatForChannels(channels);
			ADD_FAILURE() << channels << " channels accepted";
		} catch (const std::runtime_error& e) {
			EXPECT_STREQ(e.what(), "Invalid number of image channels");
		}
	}
}

TEST(TextureFields, NewTexturesStartEmpty) {
	Texture file("images/a.png", false, false, true);
	EXPECT_EQ(file.name, "Texture images/a.png");
	EXPECT_EQ(file.src, "images/a.png");
	EXPECT_FALSE(file.storeData);
	EXPECT_FALSE(file.autoRelease);
	EXPECT_TRUE(file.useMipmaps);

	ProgrammaticTexture made(false);
	EXPECT_EQ(made.name, "Texture ");
	EXPECT_TRUE(made.src.empty());
	EXPECT_TRUE(made.storeData);
	EXPECT_TRUE(made.autoRelease);
	EXPECT_FALSE(made.useMipmaps);
	for (const Texture* t : {static_cast<const Texture*>(&file), static_cast<const Texture*>(&made)}) {
		EXPECT_EQ(t->textureId, 0u);
		EXPECT_EQ(t->width + t->height + t->channels + t->numPixels + t->numBytes, 0);
		EXPECT_EQ(t->data, nullptr);
		EXPECT_FALSE(t->loaded);
		EXPECT_TRUE(t->typeFlags & Node::TypeResource);
		EXPECT_TRUE(t->typeFlags & Node::TypeLoadable);
	}
}
