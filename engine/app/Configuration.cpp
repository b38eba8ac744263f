#include "app/Configuration.h"

#include "core/FileUtils.h"
#include "core/JsonUtils.h"
#include "core/Log.h"

#include <json/json.h>

#include <ctime>
#include <fstream>
#include <memory>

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
	if (!fileExists(path)) {
		fullscreen = false;
		resolution = Resolution();
		fps = defaultFps;
		save(path);
	}
	if (!createFileIfMissing(path)) {
		return;
	}

	const std::string text = readFile(path);
	Json::Value root;
	std::string errors;
	if (!parseJson(text, root, errors)) {
		Log::error("JSON parse failed: " + errors);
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
	// A tick rate of 0 or less would make the loop wait forever for its next tick.
	if (!(fps > 0)) {
		Log::warn("\"" + path + "\": \"fps\" must be above 0; " + formatJsonNumber(defaultFps) + " is used.");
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
		gain[name] = value.asFloat();
	}
}

void Configuration::save(const std::string& path) const {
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

	std::ofstream file(path, std::ios::trunc);
	if (!file.is_open()) {
		return;
	}
	// The builder's defaults: styled, tab-indented, members in ascending key order.
	Json::StreamWriterBuilder builder;
	const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
	writer->write(root, &file);
	file << '\n';
}
