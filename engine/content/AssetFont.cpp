/*
 * Builds a font asset from its entry: a source path (or the built-in font), a size text parsed
 * into a number and a unit, and the anti-aliasing flag, then creates the owned Font at once. Load
 * and unload pass through to that font.
 */
#include "content/AssetFont.h"

#include "content/Font.h"
#include "core/Log.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

AssetFont::AssetFont(Json::Value json, Scenario* scenario) : Asset(json, scenario) {
	const std::string path =
	    readSrcPath(json, "NO_FONT", "assets/fonts/", "Loaded font without a src: Open Sans substitution in effect.",
	                substitutePath);
	const std::string sizeText = readString(json, "size", defaultSize);
	float size = 0.f;
	int unit = Percent;
	if (!parseSize(sizeText, size, unit)) {
		Log::warn(describe() + ": \"size\" \"" + sizeText +
		          "\" is not a size such as \"16px\", \"50%\" or \"12pt\"; \"" + defaultSize + "\" is used.");
		// The default "5%" always parses (Percent, 5), so size and unit are set on this path too.
		parseSize(defaultSize, size, unit);
	}
	font = new Font(path, size, false, unit);
	font->antiAliased = readBool(json, "antiAliased", false);
}

AssetFont::~AssetFont() {
	delete font;
}

AssetFont* AssetFont::create(Json::Value json, Scenario* scenario) {
	return new AssetFont(std::move(json), scenario);
}

void AssetFont::load() {
	loadHeld(font);
}

void AssetFont::unload() {
	unloadHeld(font);
}

bool AssetFont::parseSize(std::string text, float& size, int& unit) {
	for (char& c : text) {
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	}
	if (text.find("px") != std::string::npos) {
		unit = Pixels;
		text.resize(text.size() - 2);
	} else if (text.find('%') != std::string::npos) {
		unit = Percent;
		text.resize(text.size() - 1);
	} else {
		unit = OtherUnit;
		// Without this check a one-character text such as "9" would ask resize for a wrapped,
		// enormous length.
		if (text.size() >= 2) {
			text.resize(text.size() - 2);
		}
	}
	const char* start = text.c_str();
	char* end = nullptr;
	// strtof sets errno only on a range error, so a stale ERANGE from earlier would reject a good
	// number.
	errno = 0;
	const float number = std::strtof(start, &end);
	// No number at all, or one beyond the float range; infinity and NaN are no sizes either.
	if (end == start || errno == ERANGE || !std::isfinite(number)) {
		return false;
	}
	size = number;
	return true;
}
