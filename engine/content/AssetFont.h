#pragma once
// AssetFont: the asset type "font": a font file under "assets/fonts/" opened at once, with its
// size and unit read from text such as "16px" (pixels), "50%" (percent) or "12pt" (any other
// two-letter unit). An entry without "src" gets the built-in font; a size that does not read as
// a number is reported and the default "5%" is used.
// Depends on content/Asset, content/Font and core/Log.

#include "content/Asset.h"

#include <string>

class Font;

class AssetFont : public Asset {
public:
	// The built-in font that stands in when an entry names none.
	static constexpr const char* substitutePath = "assets/engine basics/OpenSans-Regular.ttf";
	static constexpr const char* defaultSize = "5%";

	// The units of Font::sizeUnit.
	enum SizeUnit { Percent = 0, OtherUnit = 1, Pixels = 2 };

	// Owned.
	Font* font;

	// Members: "src" (default "NO_FONT"), "size" ("5%"), "antiAliased" (false).
	AssetFont(Json::Value json, Scenario* scenario);
	~AssetFont() override;

	static AssetFont* create(Json::Value json, Scenario* scenario);

	void load() override;
	void unload() override;

	// Reads a size text, case ignored: containing "px" anywhere, pixels with the last two
	// characters cut; else containing "%", percent with the last character cut; else any other
	// unit with the last two characters cut (a text of one character is kept whole, so a bare
	// "240" reads as 2). The rest reads as the standard string-to-float conversion reads it
	// (leading blanks skipped, stopping at the first character that cannot continue the number).
	// False when it holds no number, or none in the float range.
	static bool parseSize(std::string text, float& size, int& unit);
};
