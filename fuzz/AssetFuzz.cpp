// Fuzzes the asset registry with the JSON text of one asset entry, read the way content files are
// read and built through the registry as a scenario builds it, then deleted.
// Entries of the types whose building needs no GL context are built: "texture" (the picture is
// only read when the asset loads), "font" (the face is opened through FreeType), "audio" (the
// sound is decoded whole and given an OpenAL buffer and source, on OpenAL's silent null device,
// which the harness chooses) and "conversation". A "textureSampler" uploads its picture and a
// "mesh" its meshes as they are built, so they are left out here; their readers, the sampler
// definition and the OBJ file, have harnesses of their own.
// The files entries name are looked for from the working directory, the repository's root (here
// and in the replay test), so an entry without "src" meets the built-in files the game meets.

#include "audio/NodeOpenAL.h"
#include "content/Asset.h"
#include "content/AssetAudio.h"
#include "content/AssetConversation.h"
#include "content/AssetFont.h"
#include "content/AssetTexture.h"
#include "core/EngineState.h"
#include "core/JsonUtils.h"
#include "support/FuzzSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	static const bool ready = [] {
		// Never a real sound card, whatever the machine has; the device is closed at the end.
		setenv("ALSOFT_DRIVERS", "null", 1);
		std::atexit(NodeOpenAL::closeOpenAL);
		return FT_Init_FreeType(&vesk::freetypeLibrary) == 0;
	}();
	fuzzing::require(ready, "the FreeType library");

	Json::Value entry;
	std::string errors;
	if (!parseContentJson(std::string(reinterpret_cast<const char*>(data), size), entry, errors)) {
		return 0;
	}
	// Read as the registry reads it; no type is registered under the empty name.
	const std::string type = jsonToString(findJsonMember(entry, "type"), "", "fuzz", "type");
	if (type == "textureSampler" || type == "mesh") {
		return 0;
	}
	const bool registered = Asset::assetTypes.count(type) == 1;
	const std::unique_ptr<Asset> asset(Asset::createAsset(entry, nullptr));
	fuzzing::require((asset != nullptr) == (entry.isObject() && registered), "an asset exactly for a known type");
	if (asset == nullptr) {
		return 0;
	}
	fuzzing::require(asset->type == type, "the entry's type");
	if (auto* texture = dynamic_cast<AssetTexture*>(asset.get())) {
		fuzzing::require(texture->texture != nullptr, "a texture");
	} else if (auto* font = dynamic_cast<AssetFont*>(asset.get())) {
		fuzzing::require(font->font != nullptr, "a font");
	} else if (auto* audio = dynamic_cast<AssetAudio*>(asset.get())) {
		fuzzing::require(audio->sound != nullptr, "a sound");
	} else if (auto* conversation = dynamic_cast<AssetConversation*>(asset.get())) {
		fuzzing::require(conversation->conversation != nullptr, "a conversation");
	}
	return 0;
}
