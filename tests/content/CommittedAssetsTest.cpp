// The content committed under assets/ is complete and readable: every file that the scenario and
// the engine's built-in defaults and splash scenes name exists and decodes with the library the
// engine reads it with (stb_image, libsndfile, FreeType, tinyobjloader, JsonCpp), the meshes are
// clean (one shape, indices in range, normals that agree with the winding, texture coordinates in
// range), the title picture lets the sky show through, and the music loops without a click.
// The files are read from the source tree named by VESK_TEST_SOURCE_DIR.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <json/json.h>
#include <sndfile.h>
#include <stb_image.h>
#include <tiny_obj_loader.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path assets() {
	const char* source = std::getenv("VESK_TEST_SOURCE_DIR");
	return fs::path(source != nullptr ? source : ".") / "assets";
}

std::string text(const fs::path& path) {
	std::ifstream file(path, std::ios::binary);
	std::stringstream content;
	content << file.rdbuf();
	return content.str();
}

Json::Value parseJson(const fs::path& path) {
	const std::string content = text(path);
	Json::CharReaderBuilder builder;
	const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	Json::Value root;
	std::string errors;
	EXPECT_TRUE(reader->parse(content.data(), content.data() + content.size(), &root, &errors))
	    << path << ": " << errors;
	return root;
}

// The folder under assets/ that an asset type's "src" is relative to.
const std::map<std::string, std::string> typeFolders = {
    {"texture", "textures"}, {"audio", "audio"}, {"font", "fonts"}, {"mesh", "meshes"}};

struct Image {
	int width = 0, height = 0, channels = 0;
	std::vector<unsigned char> pixels;
};

Image decodeImage(const fs::path& path) {
	Image image;
	unsigned char* data = stbi_load(path.string().c_str(), &image.width, &image.height, &image.channels, 0);
	EXPECT_NE(data, nullptr) << path << " does not decode: " << stbi_failure_reason();
	if (data != nullptr) {
		image.pixels.assign(data, data + static_cast<size_t>(image.width) * image.height * image.channels);
		stbi_image_free(data);
	}
	// What a GL texture of this engine can hold.
	EXPECT_GE(image.channels, 1) << path;
	EXPECT_LE(image.channels, 4) << path;
	EXPECT_GT(image.width, 0) << path;
	EXPECT_LE(image.width, 16384) << path;
	EXPECT_GT(image.height, 0) << path;
	EXPECT_LE(image.height, 16384) << path;
	return image;
}

struct Sound {
	int channels = 0, sampleRate = 0;
	std::vector<float> samples; // interleaved
};

Sound decodeSound(const fs::path& path) {
	SF_INFO info{};
	SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &info);
	Sound sound;
	EXPECT_NE(file, nullptr) << path << " does not open: " << sf_strerror(nullptr);
	if (file == nullptr) {
		return sound;
	}
	sound.channels = info.channels;
	sound.sampleRate = info.samplerate;
	sound.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
	const sf_count_t read = sf_readf_float(file, sound.samples.data(), info.frames);
	sf_close(file);
	EXPECT_EQ(read, info.frames) << path;
	EXPECT_GT(info.frames, 0) << path;
	// OpenAL plays 16-bit mono or stereo.
	EXPECT_TRUE(info.channels == 1 || info.channels == 2) << path;
	return sound;
}

void expectFontOpens(const fs::path& path) {
	FT_Library library = nullptr;
	ASSERT_EQ(FT_Init_FreeType(&library), 0);
	FT_Face face = nullptr;
	EXPECT_EQ(FT_New_Face(library, path.string().c_str(), 0, &face), 0) << path;
	if (face != nullptr) {
		EXPECT_NE(FT_Get_Char_Index(face, 'A'), 0u) << path << " has no glyph for A";
		FT_Done_Face(face);
	}
	FT_Done_FreeType(library);
}

// How far the texture coordinates may go: the sky repeats its picture around the horizon.
float largestU(const fs::path& path) {
	return path.filename() == "clouds.obj" ? 3.f : 1.f;
}

void expectCleanMesh(const fs::path& path) {
	tinyobj::attrib_t attrib;
	std::vector<tinyobj::shape_t> shapes;
	std::vector<tinyobj::material_t> materials;
	std::string warn, err;
	const bool loaded = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.string().c_str());
	ASSERT_TRUE(loaded) << path;
	// The engine's loader ends the program on any text from the reader.
	EXPECT_EQ(warn + err, "") << path;
	// The scenes draw a mesh asset's first shape only.
	ASSERT_EQ(shapes.size(), 1u) << path;
	const tinyobj::mesh_t& mesh = shapes[0].mesh;
	ASSERT_FALSE(mesh.indices.empty()) << path;
	ASSERT_EQ(mesh.indices.size() % 3, 0u) << path;
	const int positions = static_cast<int>(attrib.vertices.size() / 3);
	const int normals = static_cast<int>(attrib.normals.size() / 3);
	const int uvs = static_cast<int>(attrib.texcoords.size() / 2);
	int flipped = 0, outside = 0, badNormals = 0;
	for (size_t i = 0; i < mesh.indices.size(); i += 3) {
		glm::vec3 corner[3], normal[3];
		for (size_t k = 0; k < 3; k++) {
			const tinyobj::index_t& index = mesh.indices[i + k];
			ASSERT_TRUE(index.vertex_index >= 0 && index.vertex_index < positions) << path << " corner " << i + k;
			ASSERT_TRUE(index.normal_index >= 0 && index.normal_index < normals) << path << " corner " << i + k;
			ASSERT_TRUE(index.texcoord_index >= 0 && index.texcoord_index < uvs) << path << " corner " << i + k;
			// One index for all three lists, so readers that build per-shape vertex lists agree.
			EXPECT_EQ(index.normal_index, index.vertex_index) << path;
			EXPECT_EQ(index.texcoord_index, index.vertex_index) << path;
			const float* p = &attrib.vertices[3 * static_cast<size_t>(index.vertex_index)];
			const float* n = &attrib.normals[3 * static_cast<size_t>(index.normal_index)];
			const float* t = &attrib.texcoords[2 * static_cast<size_t>(index.texcoord_index)];
			corner[k] = {p[0], p[1], p[2]};
			normal[k] = {n[0], n[1], n[2]};
			if (std::fabs(glm::length(normal[k]) - 1.f) > 0.01f) {
				badNormals++;
			}
			if (t[0] < 0.f || t[0] > largestU(path) || t[1] < 0.f || t[1] > 1.f) {
				outside++;
			}
		}
		const glm::vec3 facing = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
		if (glm::length(facing) > 1e-7f && glm::dot(facing, normal[0] + normal[1] + normal[2]) <= 0.f) {
			flipped++;
		}
	}
	EXPECT_EQ(flipped, 0) << path << ": triangles wound against their normals";
	EXPECT_EQ(outside, 0) << path << ": texture coordinates out of range";
	EXPECT_EQ(badNormals, 0) << path << ": normals not of unit length";
}

enum class Kind { Image, Sound, Font, Mesh, Json };

void expectDecodes(const fs::path& path, Kind kind) {
	SCOPED_TRACE(path.string());
	ASSERT_TRUE(fs::is_regular_file(path)) << path << " is missing";
	switch (kind) {
	case Kind::Image:
		decodeImage(path);
		break;
	case Kind::Sound:
		decodeSound(path);
		break;
	case Kind::Font:
		expectFontOpens(path);
		break;
	case Kind::Mesh:
		expectCleanMesh(path);
		break;
	case Kind::Json:
		EXPECT_TRUE(parseJson(path).isObject());
		break;
	}
}

// (type, id) -> the entry of the scenario.
std::map<std::pair<std::string, std::string>, Json::Value> scenarioEntries() {
	const Json::Value root = parseJson(assets() / "scenario.json");
	std::map<std::pair<std::string, std::string>, Json::Value> entries;
	EXPECT_TRUE(root.isObject());
	if (!root.isObject() || !root["assets"].isArray()) {
		ADD_FAILURE() << "scenario.json holds no \"assets\" array";
		return entries;
	}
	for (const Json::Value& entry : root["assets"]) {
		EXPECT_TRUE(entry.isObject() && entry["id"].isString() && entry["type"].isString() && entry["src"].isString())
		    << entry.toStyledString();
		if (!entry.isObject() || !entry["id"].isString() || !entry["type"].isString()) {
			continue;
		}
		const auto key = std::make_pair(entry["type"].asString(), entry["id"].asString());
		// A later entry would silently replace an earlier one.
		EXPECT_EQ(entries.count(key), 0u) << "duplicate " << key.first << " " << key.second;
		entries[key] = entry;
	}
	return entries;
}

} // namespace

TEST(CommittedAssets, TheScenarioNamesEveryAssetTheGameLooksUp) {
	const auto entries = scenarioEntries();
	const std::pair<const char*, const char*> lookedUp[] = {
	    {"font", "DEFAULT"},     {"audio", "BGM"},     {"texture", "MENU"}, {"texture", "CLOUDS"},
	    {"mesh", "CLOUDS"},      {"texture", "POT"},   {"mesh", "POT"},     {"texture", "ENVIRONMENT"},
	    {"mesh", "ENVIRONMENT"}, {"texture", "GRASS"}, {"mesh", "GRASS"},   {"texture", "CAN"},
	    {"mesh", "CAN"}};
	for (const auto& [type, id] : lookedUp) {
		EXPECT_EQ(entries.count({type, id}), 1u) << type << " " << id << " is not in the scenario";
	}
	// The music is long: streamed, and in the category the configuration's "music" gain sets.
	const auto music = entries.find({"audio", "BGM"});
	ASSERT_NE(music, entries.end());
	EXPECT_TRUE(music->second["stream"].asBool());
	EXPECT_EQ(music->second["category"].asString(), "music");
}

TEST(CommittedAssets, EveryFileTheScenarioNamesDecodes) {
	const std::map<std::string, Kind> kinds = {
	    {"texture", Kind::Image}, {"audio", Kind::Sound}, {"font", Kind::Font}, {"mesh", Kind::Mesh}};
	const auto entries = scenarioEntries();
	ASSERT_FALSE(entries.empty());
	for (const auto& [key, entry] : entries) {
		ASSERT_EQ(typeFolders.count(key.first), 1u) << "unexpected type " << key.first;
		// The path as the asset builds it: its type's folder, then "src" as written.
		expectDecodes(assets() / typeFolders.at(key.first) / entry["src"].asString(), kinds.at(key.first));
	}
}

TEST(CommittedAssets, TheBuiltInFilesOfTheEngineDecode) {
	const fs::path basics = assets() / "engine basics";
	const std::pair<const char*, Kind> files[] = {
	    {"img_vorrid.jpg", Kind::Image},      {"img_vorrid.jpg.def", Kind::Json},    {"SCENE.ogg", Kind::Sound},
	    {"OpenSans-Regular.ttf", Kind::Font}, {"Nimbrel2_logo.obj", Kind::Mesh},     {"splash-engine.png", Kind::Image},
	    {"Nimbrel 2.ogg", Kind::Sound},       {"splash-larkspire.png", Kind::Image}, {"Larkspire.ogg", Kind::Sound}};
	for (const auto& [name, kind] : files) {
		expectDecodes(basics / name, kind);
	}
	// The font is redistributed under its licence, which travels with it.
	EXPECT_TRUE(fs::is_regular_file(basics / "OpenSans-COPYRIGHT.txt"));
	EXPECT_TRUE(fs::is_regular_file(basics / "OpenSans-LICENSE-Apache-2.0.txt"));
}

TEST(CommittedAssets, TheDefaultsResolveThroughEveryTypeFolder) {
	// The defaults are named "<type folder>/../engine basics/<file>", which Linux resolves only
	// when the type folder exists.
	const std::pair<const char*, const char*> defaults[] = {{"textures", "img_vorrid.jpg"},
	                                                        {"textures", "img_vorrid.jpg.def"},
	                                                        {"audio", "SCENE.ogg"},
	                                                        {"fonts", "OpenSans-Regular.ttf"},
	                                                        {"meshes", "Nimbrel2_logo.obj"}};
	for (const auto& [folder, file] : defaults) {
		const std::string path = (assets() / folder).string() + "/../engine basics/" + file;
		EXPECT_TRUE(std::ifstream(path).good()) << path << " does not open";
	}
}

TEST(CommittedAssets, TheSamplerDefinitionNamesTheImageBesideIt) {
	const fs::path definition = assets() / "engine basics" / "img_vorrid.jpg.def";
	const Json::Value root = parseJson(definition);
	ASSERT_TRUE(root.isObject());
	ASSERT_TRUE(root["t"].isString());
	const Image image = decodeImage(definition.parent_path() / root["t"].asString());
	for (const char* member : {"u", "v", "w", "h"}) {
		ASSERT_TRUE(root[member].isNumeric()) << member;
	}
	// The rectangle lies inside the picture.
	EXPECT_GE(root["u"].asDouble(), 0.0);
	EXPECT_GE(root["v"].asDouble(), 0.0);
	EXPECT_LE(root["u"].asDouble() + root["w"].asDouble(), image.width);
	EXPECT_LE(root["v"].asDouble() + root["h"].asDouble(), image.height);
}

TEST(CommittedAssets, TheTitlePictureLetsTheCloudsShowThrough) {
	const Image menu = decodeImage(assets() / "textures" / "menu.png");
	ASSERT_EQ(menu.channels, 4);
	int clear = 0, opaque = 0;
	for (size_t i = 3; i < menu.pixels.size(); i += 4) {
		clear += menu.pixels[i] == 0;
		opaque += menu.pixels[i] == 255;
	}
	const int pixels = menu.width * menu.height;
	// Mostly sky, with the title, the picture and the hint drawn solid.
	EXPECT_GT(clear, pixels / 3);
	EXPECT_GT(opaque, pixels / 10);
}

TEST(CommittedAssets, TheStudioSplashLeavesItsEdgeRowsEmpty) {
	// That splash clamps its texture coordinates while its picture slides in and out, which
	// repeats the top and bottom rows over the rest of its quad: they must be clear.
	const Image splash = decodeImage(assets() / "engine basics" / "splash-larkspire.png");
	ASSERT_EQ(splash.channels, 4);
	for (int row : {0, splash.height - 1}) {
		int visible = 0;
		for (int x = 0; x < splash.width; x++) {
			visible += splash.pixels[(static_cast<size_t>(row) * splash.width + x) * 4 + 3] != 0;
		}
		EXPECT_EQ(visible, 0) << "row " << row;
	}
}

TEST(CommittedAssets, TheMusicLoopsWithoutAClick) {
	const Sound music = decodeSound(assets() / "audio" / "bgm.ogg");
	ASSERT_GT(music.samples.size(), static_cast<size_t>(music.channels) * 2);
	const size_t frames = music.samples.size() / static_cast<size_t>(music.channels);
	for (int c = 0; c < music.channels; c++) {
		auto at = [&](size_t frame) { return music.samples[frame * static_cast<size_t>(music.channels) + c]; };
		double steps = 0.0;
		for (size_t i = 1; i < frames; i++) {
			steps += std::fabs(at(i) - at(i - 1));
		}
		const double ordinaryStep = steps / static_cast<double>(frames - 1);
		// The jump from the last sample back to the first is no larger than the tune's own steps.
		EXPECT_LT(std::fabs(at(0) - at(frames - 1)), 4.0 * ordinaryStep) << "channel " << c;
		// Not silence: the loop is music.
		EXPECT_GT(ordinaryStep, 1e-3) << "channel " << c;
	}
}
