#pragma once
// Small helpers of the content tests: JSON entries from text, and fixture files written into the
// test program's scratch folder.

#include "core/JsonUtils.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fixtures {

// The JSON value of text, which the test expects to parse.
inline Json::Value json(const std::string& text) {
	Json::Value value;
	std::string errors;
	EXPECT_TRUE(parseJson(text, value, errors)) << text << ": " << errors;
	return value;
}

// Writes text to path, making its folders.
inline void writeText(const std::string& path, const std::string& text) {
	const std::filesystem::path parent = std::filesystem::path(path).parent_path();
	if (!parent.empty()) {
		std::filesystem::create_directories(parent);
	}
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace fixtures
