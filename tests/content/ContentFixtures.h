#pragma once
// Small helpers of the content tests: JSON entries from text, fixture files written into the
// test program's scratch folder (fixtures::writeBytes), and FreeType opened into the engine's
// handle as start-up would.

#include "core/EngineState.h"
#include "core/JsonUtils.h"
#include "render/ImageFixtures.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

namespace fixtures {

// The JSON value of text, which the test expects to parse.
inline Json::Value json(const std::string& text) {
	Json::Value value;
	std::string errors;
	EXPECT_TRUE(parseJson(text, value, errors)) << text << ": " << errors;
	return value;
}

// Opens FreeType into vesk::freetypeLibrary, as start-up does, unless it is open.
inline void startFreeType() {
	if (vesk::freetypeLibrary == nullptr) {
		FT_Library library = nullptr;
		ASSERT_EQ(FT_Init_FreeType(&library), 0);
		vesk::freetypeLibrary = library;
	}
}

inline void stopFreeType() {
	if (vesk::freetypeLibrary != nullptr) {
		FT_Done_FreeType(vesk::freetypeLibrary);
		vesk::freetypeLibrary = nullptr;
	}
}

} // namespace fixtures
