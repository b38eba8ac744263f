// vesk_decode_bench: the time a program needs to decode the content the game reads at start-up,
// with the decoders the game uses, on the same files: the images (stb_image), the OBJ meshes
// (tinyobjloader, triangulated), the sounds decoded whole to 16-bit samples (libsndfile) and the
// font face (FreeType). The files are those the scenario names, plus the engine's built-in
// default assets, which the game's start-up loads as well; each file is decoded once per round.
// It runs several rounds and prints the median of their totals as "decode-ms <ms>", with one
// line per kind of file.
// Usage: vesk_decode_bench [--rounds R]   (default 7); runs in a folder holding the assets/.

#include "BenchTiming.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <json/json.h>
#include <sndfile.h>
#include <stb_image.h>
#include <tiny_obj_loader.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct File {
	std::string kind;
	std::string path;
};

// The folder of each kind of asset below assets/, as the scenario's entries are read.
const std::map<std::string, std::string> folders = {
    {"texture", "textures/"}, {"mesh", "meshes/"}, {"audio", "audio/"}, {"font", "fonts/"}};

bool listFiles(std::vector<File>& files) {
	std::ifstream file("assets/scenario.json");
	std::ostringstream text;
	text << file.rdbuf();
	Json::Value root;
	Json::CharReaderBuilder builder;
	std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	const std::string content = text.str();
	std::string errors;
	try {
		if (!file || !reader->parse(content.data(), content.data() + content.size(), &root, &errors) ||
		    !root.isObject() || !root["assets"].isArray()) {
			std::fprintf(stderr, "\"assets/scenario.json\" cannot be read: %s\n", errors.c_str());
			return false;
		}
	} catch (const Json::Exception& e) {
		std::fprintf(stderr, "\"assets/scenario.json\" cannot be read: %s\n", e.what());
		return false;
	}
	std::set<std::string> seen;
	const auto add = [&](const std::string& kind, const std::string& path) {
		if (seen.insert(path).second) {
			files.push_back({kind, path});
		}
	};
	for (const Json::Value& entry : root["assets"]) {
		if (entry.isObject() && entry["type"].isString() && entry["src"].isString()) {
			const auto folder = folders.find(entry["type"].asString());
			if (folder != folders.end()) {
				add(folder->first, "assets/" + folder->second + entry["src"].asString());
			}
		}
	}
	// The built-in default assets.
	add("texture", "assets/engine basics/img_vorrid.jpg");
	add("mesh", "assets/engine basics/Nimbrel2_logo.obj");
	add("audio", "assets/engine basics/SCENE.ogg");
	add("font", "assets/engine basics/OpenSans-Regular.ttf");
	return true;
}

bool decode(const File& file, FT_Library freetype) {
	if (file.kind == "texture") {
		int width = 0, height = 0, channels = 0;
		unsigned char* pixels = stbi_load(file.path.c_str(), &width, &height, &channels, 0);
		stbi_image_free(pixels);
		return pixels != nullptr;
	}
	if (file.kind == "mesh") {
		tinyobj::attrib_t attrib;
		std::vector<tinyobj::shape_t> shapes;
		std::vector<tinyobj::material_t> materials;
		std::string warnings, errors;
		return tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, file.path.c_str(), nullptr, true);
	}
	if (file.kind == "audio") {
		SF_INFO info;
		std::memset(&info, 0, sizeof info);
		SNDFILE* sound = sf_open(file.path.c_str(), SFM_READ, &info);
		if (sound == nullptr) {
			return false;
		}
		std::vector<short> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
		const sf_count_t read = sf_readf_short(sound, samples.data(), info.frames);
		sf_close(sound);
		return read > 0;
	}
	FT_Face face = nullptr;
	if (FT_New_Face(freetype, file.path.c_str(), 0, &face) != 0) {
		return false;
	}
	FT_Done_Face(face);
	return true;
}

} // namespace

int main(int argc, char** argv) {
	int rounds = 7;
	if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) {
		rounds = std::atoi(argv[2]);
	} else if (argc != 1) {
		std::fprintf(stderr, "usage: %s [--rounds R]\n", argv[0]);
		return 2;
	}
	std::vector<File> files;
	if (!listFiles(files)) {
		return 1;
	}
	FT_Library freetype = nullptr;
	if (FT_Init_FreeType(&freetype) != 0) {
		std::fprintf(stderr, "FreeType could not start\n");
		return 1;
	}
	std::vector<double> totals;
	std::map<std::string, std::vector<double>> kinds;
	for (int round = 0; round < rounds; ++round) {
		double total = 0;
		std::map<std::string, double> byKind;
		for (const File& file : files) {
			const double start = benchtiming::realSeconds();
			if (!decode(file, freetype)) {
				std::fprintf(stderr, "\"%s\" cannot be decoded\n", file.path.c_str());
				return 1;
			}
			const double seconds = benchtiming::realSeconds() - start;
			total += seconds;
			byKind[file.kind] += seconds;
		}
		totals.push_back(total * 1000);
		for (const auto& entry : byKind) {
			kinds[entry.first].push_back(entry.second * 1000);
		}
	}
	FT_Done_FreeType(freetype);
	for (const auto& entry : kinds) {
		std::printf("%-8s %6.2f ms\n", entry.first.c_str(), benchtiming::median(entry.second));
	}
	std::printf("decode-ms %.3f (%zu files, median of %d rounds)\n", benchtiming::median(totals), files.size(), rounds);
	return 0;
}
