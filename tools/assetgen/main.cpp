// vesk_assetgen: writes every committed content file of the game and the engine below the folder
// it is given (the repository's assets/): pictures, sounds, meshes, the scenario, the sampler
// definition, the render surface's shaders, and a copy of Debian's Open Sans with its licence.
// The same run always writes the same bytes. Usage: vesk_assetgen <assets folder>
// scripts/make-assets.sh builds and runs it.

#include "Meshes.h"
#include "Pictures.h"
#include "Sounds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const fontSource = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
const char* const fontCopyright = "/usr/share/doc/fonts-open-sans/copyright";
const char* const apacheLicence = "/usr/share/common-licenses/Apache-2.0";

int failures = 0;

void check(bool ok, const fs::path& path) {
	if (ok) {
		std::cout << "wrote " << path.string() << "\n";
	} else {
		std::cerr << "could not write " << path.string() << "\n";
		failures++;
	}
}

void writeText(const fs::path& path, const std::string& text) {
	std::ofstream out(path, std::ios::binary);
	out << text;
	check(static_cast<bool>(out), path);
}

void copyFile(const fs::path& from, const fs::path& to) {
	std::error_code error;
	fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
	if (error) {
		std::cerr << "could not copy " << from.string() << " (is fonts-open-sans installed?): " << error.message()
		          << "\n";
	}
	check(!error, to);
}

// The game's pictures are all drawn with nearest filtering, which reads only the full-size level:
// they ask for no mipmaps, whose generation is most of the resources' load time on a software
// renderer.
const char* const scenario = R"({
	"assets": [
		{ "id": "DEFAULT", "type": "font", "src": "../engine basics/OpenSans-Regular.ttf", "size": "24px", "antiAliased": true },
		{ "id": "BGM", "type": "audio", "src": "bgm.ogg", "stream": true, "category": "music" },
		{ "id": "MENU", "type": "texture", "src": "menu.png", "generateMipmaps": false },
		{ "id": "CLOUDS", "type": "texture", "src": "clouds.png", "generateMipmaps": false },
		{ "id": "CLOUDS", "type": "mesh", "src": "clouds.obj" },
		{ "id": "ENVIRONMENT", "type": "texture", "src": "environment.png", "generateMipmaps": false },
		{ "id": "ENVIRONMENT", "type": "mesh", "src": "environment.obj" },
		{ "id": "POT", "type": "texture", "src": "pot.png", "generateMipmaps": false },
		{ "id": "POT", "type": "mesh", "src": "pot.obj" },
		{ "id": "GRASS", "type": "texture", "src": "grass.png", "generateMipmaps": false },
		{ "id": "GRASS", "type": "mesh", "src": "grass.obj" },
		{ "id": "CAN", "type": "texture", "src": "can.png", "generateMipmaps": false },
		{ "id": "CAN", "type": "mesh", "src": "can.obj" }
	]
}
)";

// The render surface: the playing scene's 64 x 64 picture over the square viewport. Each of its
// texels is darkened by the same amount over its whole block, a little more towards the corners,
// breathing slowly with "time", so the picture keeps its square pixels.
const char* const surfaceVertex = R"(#version 150
in vec3 aVertexPosition;
in vec2 aVertexUVs;
out vec2 fragUV;
void main() {
	fragUV = aVertexUVs;
	gl_Position = vec4(aVertexPosition, 1.0);
}
)";

const char* const surfaceFragment = R"(#version 150
uniform sampler2D textureSampler;
uniform float time;
in vec2 fragUV;
out vec4 outColor;
void main() {
	vec2 size = vec2(textureSize(textureSampler, 0));
	vec2 texel = (floor(fragUV * size) + 0.5) / size;
	vec2 fromCentre = texel - 0.5;
	float vignette = 1.0 - dot(fromCentre, fromCentre) * (0.22 + 0.03 * sin(time * 0.8));
	vec4 colour = texture(textureSampler, fragUV);
	outColor = vec4(colour.rgb * vignette, 1.0);
}
)";

} // namespace

int main(int argc, char** argv) {
	if (argc != 2) {
		std::cerr << "usage: vesk_assetgen <assets folder>\n";
		return 2;
	}
	const fs::path root = argv[1];
	const fs::path basics = root / "engine basics";
	for (const fs::path& folder : {basics, root / "textures", root / "audio", root / "fonts", root / "meshes"}) {
		fs::create_directories(folder);
	}
	// Git keeps no empty folders, and "<type folder>/../engine basics/<file>" needs every type folder.
	writeText(root / "fonts" / ".gitkeep", "");

	// The engine's built-in files.
	check(Pictures::missingTexture().writeJpg((basics / "img_vorrid.jpg").string(), 95), basics / "img_vorrid.jpg");
	writeText(basics / "img_vorrid.jpg.def",
	          "{\n\t\"t\": \"img_vorrid.jpg\",\n\t\"u\": 0,\n\t\"v\": 0,\n\t\"w\": 64,\n\t\"h\": 64\n}\n");
	check(Sounds::fallback().writeOgg((basics / "SCENE.ogg").string(), 0.4), basics / "SCENE.ogg");
	copyFile(fontSource, basics / "OpenSans-Regular.ttf");
	copyFile(fontCopyright, basics / "OpenSans-COPYRIGHT.txt");
	copyFile(apacheLicence, basics / "OpenSans-LICENSE-Apache-2.0.txt");
	check(Meshes::logo().write((basics / "Nimbrel2_logo.obj").string(), "Nimbrel 2 emblem: a crystal in a ring",
	                           "Nimbrel2_logo"),
	      basics / "Nimbrel2_logo.obj");
	check(Pictures::engineSplash().writePng((basics / "splash-engine.png").string()), basics / "splash-engine.png");
	check(Sounds::engineJingle().writeOgg((basics / "Nimbrel 2.ogg").string(), 0.4), basics / "Nimbrel 2.ogg");
	check(Pictures::studioSplash().writePng((basics / "splash-larkspire.png").string()),
	      basics / "splash-larkspire.png");
	check(Sounds::studioJingle().writeOgg((basics / "Larkspire.ogg").string(), 0.4), basics / "Larkspire.ogg");

	// The game's content.
	const struct {
		const char* name;
		Canvas (*make)();
	} textures[] = {{"clouds.png", Pictures::clouds},
	                {"menu.png", Pictures::menu},
	                {"environment.png", Pictures::environmentTexture},
	                {"pot.png", Pictures::potTexture},
	                {"grass.png", Pictures::grassTexture},
	                {"can.png", Pictures::canTexture}};
	for (const auto& t : textures) {
		check(t.make().writePng((root / "textures" / t.name).string()), root / "textures" / t.name);
	}
	const struct {
		const char* name;
		const char* comment;
		ObjBuilder (*make)();
	} meshes[] = {{"clouds", "the sky around the diorama, seen from inside", Meshes::clouds},
	              {"environment", "the floating island", Meshes::environment},
	              {"pot", "the clay pot with its soil", Meshes::pot},
	              {"grass", "blades of grass in the pot", Meshes::grass},
	              {"can", "the watering can held in front of the camera", Meshes::can}};
	for (const auto& m : meshes) {
		const fs::path path = root / "meshes" / (std::string(m.name) + ".obj");
		check(m.make().write(path.string(), m.comment, m.name), path);
	}
	check(Sounds::music().writeOgg((root / "audio" / "bgm.ogg").string(), 0.3), root / "audio" / "bgm.ogg");
	writeText(root / "scenario.json", scenario);
	writeText(root / "RenderSurface_1.vert", surfaceVertex);
	writeText(root / "RenderSurface_1.frag", surfaceFragment);

	if (failures != 0) {
		std::cerr << failures << " file(s) not written\n";
		return 1;
	}
	return 0;
}
