#include "app/Configuration.h"

#include "core/FileUtils.h"
#include "core/JsonUtils.h"
#include "core/Log.h"

#include <json/json.h>

#include <ctime>
#include <filesystem>

class Configuration Configuration;

namespace {

constexpr double defaultFps = 60.0;
const char* const defaultGainNames[] = {"other", "sfx", "music", "voice", "master"};

// The member under key, or none when it is absent or null (both mean "use the default").
const Json::Value* member(const Json::Value& object, const char* key) {
	const Json::Value* value = findJsonMember(object, key);
	return value == nullptr || value->isNull() ? nullptr : value;
}

// How the reports name the file.
std::string where(const std::string& path) {
	return "\"" + path + "\"";
}

// Users edit this file by hand. A value the JSON library can convert is converted as it would be
// (1.5 for a whole number is 1, true for a number is 1); one it cannot convert is reported and its
// default kept, where the library would throw.

bool readBool(const Json::Value& object, const char* key, bool fallback, const std::string& path) {
	return jsonToBool(member(object, key), fallback, where(path), key);
}

int readInt(const Json::Value& object, const char* key, int fallback, const std::string& path,
            const std::string& shownKey) {
	return jsonToInt(member(object, key), fallback, where(path), shownKey);
}

double readDouble(const Json::Value& object, const char* key, double fallback, const std::string& path) {
	return jsonToDouble(member(object, key), fallback, where(path), key);
}

std::string readString(const Json::Value& object, const char* key, const std::string& fallback,
                       const std::string& path) {
	return jsonToString(member(object, key), fallback, where(path), key);
}

} // namespace

void Configuration::load(const std::string& path) {
	namespace fs = std::filesystem;
	std::error_code ignored;
	const fs::file_type type = fs::status(path, ignored).type();
	if (type == fs::file_type::not_found) {
		fullscreen = false;
		resolution = Resolution();
		fps = defaultFps;
		std::string reason;
		const FileWrite written = write(path, reason);
		if (written != FileWrite::Written) {
			Log::warn("\"" + path + "\": the default settings cannot be written: " + reason);
		}
		if (written == FileWrite::NotCreated) {
			// The error a file that cannot be created gets, without creating one: an empty file
			// under the name would end every later start on the parse error.
			Log::error("File \"" + path + "\" could not be created.");
		}
		if (written != FileWrite::Written) {
			// Nothing is left under the name, and the game runs on the defaults (the error above
			// ends it when errors do); the next start tries again.
			useDefaults(path);
			return;
		}
	} else if (isSpecialFile(path)) {
		// Opening a named pipe would wait for a writer for ever; a folder holds no settings. Each
		// message is true where it is written: the error ends the program when errors do, and the
		// defaults are said to be used only when it goes on.
		Log::error("\"" + path + "\" is not a regular file and is left alone.");
		Log::warn("\"" + path + "\": the default settings are used.");
		useDefaults(path);
		return;
	}

	const std::string text = readFile(path);
	if (text.empty() && !fileExists(path)) {
		// Nothing could be read, and readFile has said so: there is no text to parse. The file is
		// left as it is, whatever it holds.
		useDefaults(path);
		return;
	}
	loadText(text, path);
}

void Configuration::loadText(const std::string& text, const std::string& path) {
	Json::Value root;
	std::string errors;
	if (!parseJson(text, root, errors)) {
		Log::error(jsonParseFailure(path, errors));
		// With the error switch off the program goes on: with the defaults, as for a file without
		// keys, never with a tick rate of 0 and no gains.
		useDefaults(path);
		return;
	}
	if (!root.isObject() && !root.isNull()) {
		Log::warn("\"" + path + "\": the settings are not a JSON object; the defaults are used.");
	}
	readFields(root, path);
	readGains(root, path);

	if (rngSeed < 0) {
		rngSeed = static_cast<int>(std::time(nullptr));
	}
}

void Configuration::useDefaults(const std::string& path) {
	const Json::Value none;
	readFields(none, path);
	readGains(none, path);
}

void Configuration::readFields(const Json::Value& root, const std::string& path) {
	fullscreen = readBool(root, "fullscreen", false, path);

	const Json::Value* size = member(root, "resolution");
	resolution = Resolution();
	if (size != nullptr && !size->isObject()) {
		reportWrongJsonKind(where(path), "resolution", "an object with \"x\" and \"y\"", "0 by 0");
	} else if (size != nullptr) {
		resolution.y = readInt(*size, "y", 0, path, "resolution.y");
		resolution.x = readInt(*size, "x", 0, path, "resolution.x");
	}

	fps = readDouble(root, "fps", defaultFps, path);
	// A rate near 0 would make the loop wait for ever for its next tick, and a huge one would make
	// the frame duration 0 and the step's correction meaningless.
	if (!(fps >= minFps && fps <= maxFps)) {
		Log::warn("\"" + path + "\": \"fps\" must be from " + formatJsonNumber(minFps) + " to " + formatJsonNumber(maxFps) +
		          "; " + formatJsonNumber(defaultFps) + " is used.");
		fps = defaultFps;
	}
	rngSeed = readInt(root, "rngSeed", 0, path, "rngSeed");
	monitor = readInt(root, "monitor", 0, path, "monitor");
	useLibOVR = readBool(root, "useLibOVR", false, path);
	nodeCounting = readBool(root, "nodeCounting", false, path);
	title = readString(root, "title", "Untitled", path);
}

void Configuration::readGains(const Json::Value& root, const std::string& path) {
	for (const char* name : defaultGainNames) {
		gain[name] = 1.0f;
	}
	const Json::Value* gains = member(root, "gain");
	if (gains == nullptr) {
		return;
	}
	if (!gains->isObject()) {
		reportWrongJsonKind(where(path), "gain", "an object of names and numbers", "1 for every gain");
		return;
	}
	for (const std::string& name : gains->getMemberNames()) {
		const Json::Value& value = (*gains)[name];
		if (!value.isConvertibleTo(Json::realValue)) {
			Log::warn("\"" + path + "\": the gain \"" + name + "\" is not a number and is ignored.");
			continue;
		}
		// A gain is a fraction of full volume. OpenAL refuses a negative one, and a number beyond
		// a float's range would become infinite: both are clamped, in double precision.
		const double number = value.asDouble();
		if (!(number >= 0 && number <= 1)) {
			const float clamped = number > 1 ? 1.f : 0.f;
			Log::warn("\"" + path + "\": the gain \"" + name + "\" must be from 0 to 1; " + formatJsonNumber(clamped) +
			          " is used.");
			gain[name] = clamped;
			continue;
		}
		gain[name] = static_cast<float>(number);
	}
}

void Configuration::save(const std::string& path) const {
	std::string ignored;
	write(path, ignored);
}

FileWrite Configuration::write(const std::string& path, std::string& reason) const {
	Json::Value root(Json::objectValue);
	root["fullscreen"] = fullscreen;
	root["resolution"]["x"] = static_cast<Json::UInt>(resolution.x);
	root["resolution"]["y"] = static_cast<Json::UInt>(resolution.y);
	root["fps"] = fps;
	root["rngSeed"] = rngSeed;
	root["monitor"] = monitor;
	root["useLibOVR"] = useLibOVR;
	root["nodeCounting"] = nodeCounting;
	root["title"] = title;
	root["gain"] = Json::Value(Json::nullValue);
	for (const auto& entry : gain) {
		root["gain"][entry.first] = static_cast<double>(entry.second);
	}
	// The builder's defaults: styled, tab-indented, members in ascending key order.
	Json::StreamWriterBuilder builder;
	const std::string text = Json::writeString(builder, root) + "\n";
	// Whole or not at all: a file cut short by a full disk would not parse at the next start, and
	// a second copy of the game starting at the same moment must never read half of it.
	return writeFileWhole(
	    path,
	    [&text](const WriteBytes& out) {
		    out(text.data(), text.size());
		    return true;
	    },
	    reason);
}
