#pragma once
// Configuration: the engine settings read from "data/config.json" at start-up (window size,
// full screen, tick rate, random seed, monitor, title, head-mounted display, audio gains).
// A missing file is written with defaults first, so a fresh installation gets a complete,
// editable file; a file that is there is never written. Values of the wrong kind or outside their
// range are reported and replaced by their defaults (gains are clamped). A file that cannot be
// read or parsed is reported, and every setting then takes its default.
// Depends on core/Log and core/FileUtils, and on JsonCpp.

#include "core/FileUtils.h"

#include <map>
#include <string>

namespace Json {
class Value;
}

class Configuration {
public:
	bool fullscreen = false;
	// Window size; (0, 0) asks start-up for nine tenths of the primary monitor.
	struct Resolution {
		int x = 0;
		int y = 0;
	} resolution;
	// Ticks per second of the game loop, from minFps to maxFps once loaded.
	double fps = 0;
	static constexpr double minFps = 1;
	static constexpr double maxFps = 1000;
	// Negative asks for a seed from the clock.
	int rngSeed = 0;
	// Index into GLFW's list of monitors.
	int monitor = 0;
	std::string title = "Untitled";
	bool useLibOVR = false;
	// Kept in the file for the user; nothing in the engine reads it.
	bool nodeCounting = false;
	// "master" and one gain per sound category, each from 0 (silent) to 1 (full) once loaded.
	std::map<std::string, float> gain;

	// Fills the fields from the file, writing it with defaults first when nothing is at path. A
	// path that is not a regular file (a folder, a pipe) is reported and never opened.
	void load(const std::string& path);
	// Fills the fields from the text of a settings file; path only names it in messages.
	void loadText(const std::string& text, const std::string& path);
	// Writes every field to the file, replacing it whole (a file that cannot be written whole is
	// left as it was). A file that cannot be written is not reported.
	void save(const std::string& path) const;

private:
	// Every field as a file without keys gives it.
	void useDefaults(const std::string& path);
	void readFields(const Json::Value& root, const std::string& path);
	void readGains(const Json::Value& root, const std::string& path);
	// save, telling why the file could not be written.
	FileWrite write(const std::string& path, std::string& reason) const;
};

// The process-wide configuration. The object shares its class's name, so other code reads
// `Configuration.fps`; where the type itself is meant, write `class Configuration`.
extern class Configuration Configuration;
