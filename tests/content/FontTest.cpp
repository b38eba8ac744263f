// Fonts: a FreeType face opened from a font file of fonts-open-sans through the engine's
// library handle, the stored size and settings, a file that is no font, and the owned glyphs.

#include "content/Font.h"
#include "content/ContentFixtures.h"
#include "content/Glyph.h"
#include "core/EngineState.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string openSans = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";

// Start-up opens FreeType for the engine; these tests open their own library into the same handle.
class FontTest : public testing::Test {
protected:
	static void SetUpTestSuite() { fixtures::startFreeType(); }
	static void TearDownTestSuite() { fixtures::stopFreeType(); }
};

// A glyph that writes its loads, unloads and deletion into a shared journal.
struct JournalGlyph : public Glyph {
	std::vector<std::string>* journal;
	std::string tag;
	JournalGlyph(std::vector<std::string>* journal, std::string tag) : journal(journal), tag(std::move(tag)) {}
	~JournalGlyph() override { journal->push_back("delete " + tag); }
	void load() override {
		journal->push_back("load " + tag);
		Glyph::load();
	}
	void unload() override {
		journal->push_back("unload " + tag);
		Glyph::unload();
	}
};

} // namespace

TEST_F(FontTest, OpensTheFaceAtOnceAndKeepsItsSettings) {
	LogCapture log;
	Font font(openSans, 12.9f, false, 2);
	ASSERT_NE(font.face, nullptr);
	EXPECT_STREQ(font.face->family_name, "Open Sans");
	EXPECT_EQ(font.size, 12);
	EXPECT_EQ(font.sizeUnit, 2);
	EXPECT_EQ(font.scale, 1.f);
	EXPECT_FALSE(font.antiAliased);
	EXPECT_FALSE(font.autoRelease);
	EXPECT_EQ(font.referenceCount, 0);
	EXPECT_FALSE(font.loaded);
	EXPECT_TRUE(font.glyphs.empty());
	EXPECT_EQ(log.count(Log::Level::Error), 0u);

	Font releasing(openSans, 5.f, true, 0);
	EXPECT_TRUE(releasing.autoRelease);
	EXPECT_EQ(releasing.size, 5);
	EXPECT_EQ(releasing.sizeUnit, 0);
}

TEST_F(FontTest, SizeIsTruncatedTowardZeroAndHeldInsideTheIntRange) {
	const struct {
		float size;
		int expected;
	} cases[] = {
	    {12.9f, 12},      {-3.7f, -3},       {0.5f, 0}, {5.f, 5},
	    {1e30f, INT_MAX}, {-1e30f, INT_MIN}, {NAN, 0},  {INFINITY, INT_MAX},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.size);
		Font font(openSans, k.size, false, 1);
		EXPECT_EQ(font.size, k.expected);
	}
}

TEST_F(FontTest, AFileThatIsNoFontIsReportedAndLeavesAUsableFontWithoutFace) {
	fixtures::writeBytes("fonts/not-a-font.ttf", "these bytes are no font");
	// A named pipe would keep FreeType waiting for a writer for ever.
	std::remove("fonts/pipe.ttf");
	ASSERT_EQ(mkfifo("fonts/pipe.ttf", 0644), 0);
	for (const std::string path : {"fonts/missing.ttf", "fonts/not-a-font.ttf", "fonts", "fonts/pipe.ttf"}) {
		SCOPED_TRACE(path);
		LogCapture log;
		auto* font = new Font(path, 7.5f, false, 1);
		EXPECT_EQ(log.texts(Log::Level::Error), std::vector<std::string>{"Couldn't load font: " + path});
		EXPECT_EQ(font->face, nullptr);
		EXPECT_EQ(font->scale, 1.f);
		EXPECT_EQ(font->size, 7);
		font->load();
		EXPECT_TRUE(font->loaded);
		delete font;
	}
}

TEST_F(FontTest, LoadsUnloadsAndDeletesItsGlyphsInKeyOrder) {
	std::vector<std::string> journal;
	auto* font = new Font(openSans, 10.f, false, 0);
	font->glyphs[66] = new JournalGlyph(&journal, "B");
	font->glyphs[65] = new JournalGlyph(&journal, "A");
	font->glyphs[67] = nullptr;

	font->unload();
	font->load();
	font->load();
	EXPECT_TRUE(font->loaded);
	font->unload();
	font->unload();
	EXPECT_FALSE(font->loaded);
	delete font;
	EXPECT_EQ(journal, (std::vector<std::string>{"load A", "load B", "unload A", "unload B", "delete A", "delete B"}));
}
