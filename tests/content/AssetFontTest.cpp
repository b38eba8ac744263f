// Font assets: the size text with its unit, sizes that do not read as numbers, the built-in
// font for an entry without "src", and the font's settings. Fonts open through FreeType, which
// these tests start into the engine's handle themselves.

#include "content/AssetFont.h"
#include "content/ContentFixtures.h"
#include "content/Font.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// This font must exist on the test machine; it is copied in as both a.ttf and the built-in
// substitute.
const std::string systemFont = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";

// Starts FreeType for the whole suite and stops it at the end; the font files are copied in
// beforehand so every test finds them.
class AssetFontTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		fixtures::startFreeType();
		std::filesystem::create_directories("assets/fonts");
		std::filesystem::create_directories("assets/engine basics");
		std::filesystem::copy_file(systemFont, "assets/fonts/a.ttf", std::filesystem::copy_options::overwrite_existing);
		std::filesystem::copy_file(systemFont, "assets/engine basics/OpenSans-Regular.ttf",
		                           std::filesystem::copy_options::overwrite_existing);
	}
	static void TearDownTestSuite() { fixtures::stopFreeType(); }
};

} // namespace

// Worked cases: "240" drops its last two characters and reads as 2, a one-character "7" keeps its
// digit, and "1e1pt" reads the exponent to give 10. The unit is Pixels for "px" in any case,
// Percent for '%', and OtherUnit for anything else.
TEST(AssetFontSize, ReadsTheNumberAndTheUnitOfTheText) {
	const struct {
		const char* text;
		float size;
		int unit;
	} cases[] = {
	    {"16px", 16, AssetFont::Pixels},
	    {"16PX", 16, AssetFont::Pixels},
	    {"12.5px", 12.5f, AssetFont::Pixels},
	    // "px" anywhere: the last two characters go, whatever they are.
	    {"16pxa", 16, AssetFont::Pixels},
	    {"50%", 50, AssetFont::Percent},
	    {"5%", 5, AssetFont::Percent},
	    {"12pt", 12, AssetFont::OtherUnit},
	    {"12em", 12, AssetFont::OtherUnit},
	    // A bare number loses two characters too.
	    {"240", 2, AssetFont::OtherUnit},
	    {"7", 7, AssetFont::OtherUnit},
	    // Leading blanks are skipped and reading stops where the number does.
	    {"  12 px", 12, AssetFont::Pixels},
	    {"1e1pt", 10, AssetFont::OtherUnit},
	    {"-3px", -3, AssetFont::Pixels},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.text);
		float size = -99.f;
		int unit = -1;
		// Every text here is accepted, including negative sizes.
		EXPECT_TRUE(AssetFont::parseSize(k.text, size, unit));
		EXPECT_EQ(size, k.size);
		EXPECT_EQ(unit, k.unit);
	}
}

// Refused texts include those with no leading number ("px16", "abc%"), those whose number is gone
// once the unit characters are dropped ("24"), a number beyond float range ("1e60px"), and the
// non-finite "inf" and "nan".
TEST(AssetFontSize, TextWithoutANumberInTheFloatRangeIsRefused) {
	for (const char* text : {"px16", "", "24", "px", "%", "abc%", "1e60px", "infpx", "nan%", "x"}) {
		SCOPED_TRACE(text);
		float size = -99.f;
		int unit = -1;
		EXPECT_FALSE(AssetFont::parseSize(text, size, unit));
		// The output is written only on success, so the starting value -99 must survive.
		EXPECT_EQ(size, -99.f) << "the size is left alone";
	}
}

// The default size is 5 with unit 0, the Percent that "5%" parses to. "24px" gives unit 2
// (Pixels), and "12.9pt" gives 12 with unit 1 (OtherUnit), because the font keeps an integer size.
// A missing "src" or "NO_FONT" switches to the built-in Open Sans but still reads the other
// settings, as "9px" shows. A JSON number is read as its text and refused like "24".
TEST_F(AssetFontTest, BuildsItsFontFromTheEntry) {
	const struct {
		const char* entry;
		std::string path;
		int size, unit;
		bool antiAliased;
		std::vector<std::string> warnings;
	} cases[] = {
	    {R"({"id": "f", "src": "a.ttf"})", "assets/fonts/a.ttf", 5, 0, false, {}},
	    {R"({"id": "f", "src": "a.ttf", "size": "24px", "antiAliased": true})", "assets/fonts/a.ttf", 24, 2, true, {}},
	    {R"({"id": "f", "src": "a.ttf", "size": "12.9pt"})", "assets/fonts/a.ttf", 12, 1, false, {}},
	    {R"({"id": "f"})",
	     "assets/engine basics/OpenSans-Regular.ttf",
	     5,
	     0,
	     false,
	     {"Loaded font without a src: Open Sans substitution in effect."}},
	    {R"({"id": "f", "src": "NO_FONT", "size": "9px"})",
	     "assets/engine basics/OpenSans-Regular.ttf",
	     9,
	     2,
	     false,
	     {"Loaded font without a src: Open Sans substitution in effect."}},
	    // Sizes the number reader refuses keep the default, after a report.
	    {R"({"id": "f", "type": "font", "src": "a.ttf", "size": "px16"})",
	     "assets/fonts/a.ttf",
	     5,
	     0,
	     false,
	     {"Asset \"f\" of type \"font\": \"size\" \"px16\" is not a size such as \"16px\", \"50%\" or \"12pt\"; "
	      "\"5%\" is used."}},
	    {R"({"id": "f", "type": "font", "src": "a.ttf", "size": ""})",
	     "assets/fonts/a.ttf",
	     5,
	     0,
	     false,
	     {"Asset \"f\" of type \"font\": \"size\" \"\" is not a size such as \"16px\", \"50%\" or \"12pt\"; "
	      "\"5%\" is used."}},
	    // A number reads as its text, and a bare two-digit number loses both digits.
	    {R"({"id": "f", "type": "font", "src": "a.ttf", "size": 24})",
	     "assets/fonts/a.ttf",
	     5,
	     0,
	     false,
	     {"Asset \"f\" of type \"font\": \"size\" \"24\" is not a size such as \"16px\", \"50%\" or \"12pt\"; "
	      "\"5%\" is used."}},
	    {R"({"id": "f", "type": "font", "src": "a.ttf", "size": ["16px"]})",
	     "assets/fonts/a.ttf",
	     5,
	     0,
	     false,
	     {"Asset \"f\" of type \"font\": \"size\" is not a text; \"5%\" is used."}},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.entry);
		LogCapture log;
		std::unique_ptr<AssetFont> asset(AssetFont::create(fixtures::json(k.entry), nullptr));
		Font* font = asset->font;
		EXPECT_NE(font->face, nullptr);
		// The font name carries the resolved path, which shows which file was opened.
		EXPECT_EQ(font->name, "Font " + k.path);
		EXPECT_EQ(font->size, k.size);
		EXPECT_EQ(font->sizeUnit, k.unit);
		EXPECT_EQ(font->antiAliased, k.antiAliased);
		EXPECT_FALSE(font->autoRelease);
		EXPECT_EQ(log.texts(Log::Level::Warning), k.warnings);
		// Every case opens an existing file, so no error is expected even when warnings are.
		EXPECT_EQ(log.count(Log::Level::Error), 0u);
	}
}

// A missing file logs an error at creation and leaves the face null. load() and unload() still
// switch both the asset's flag and the font's flag.
TEST_F(AssetFontTest, LoadsAndUnloadsItsFontAndReportsAFileThatIsNoFont) {
	LogCapture log;
	std::unique_ptr<AssetFont> asset(AssetFont::create(fixtures::json(R"({"src": "none.ttf"})"), nullptr));
	EXPECT_EQ(log.texts(Log::Level::Error), std::vector<std::string>{"Couldn't load font: assets/fonts/none.ttf"});
	EXPECT_EQ(asset->font->face, nullptr);
	asset->load();
	EXPECT_TRUE(asset->loaded);
	EXPECT_TRUE(asset->font->loaded);
	asset->unload();
	EXPECT_FALSE(asset->loaded);
	EXPECT_FALSE(asset->font->loaded);
}
