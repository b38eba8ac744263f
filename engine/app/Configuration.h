#pragma once
// Configuration: the engine settings read from "data/config.json" at start-up (window size,
// full screen, tick rate, random seed, monitor, title, head-mounted display, audio gains).
// A missing file is written with defaults first, so a fresh installation gets a complete,
// editable file. Values of the wrong kind are reported and replaced by their defaults.
// Depends on core/Log and core/FileUtils, and on JsonCpp.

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
	// Ticks per second of the game loop.
	double fps = 0;
	// Negative asks for a seed from the clock.
	int rngSeed = 0;
	// Index into GLFW's list of monitors.
	int monitor = 0;
	std::string title = "Untitled";
	bool useLibOVR = false;
	// Kept in the file for the user; nothing in the engine reads it.
	bool nodeCounting = false;
	// "master" and one gain per sound category.
	std::map<std::string, float> gain;

	// Fills the fields from the file, writing it with defaults first when it is missing.
	void load(const std::string& path);
	// Writes every field to the file, replacing it.
	void save(const std::string& path) const;

private:
	void readFields(const Json::Value& root, const std::string& path);
	void readGains(const Json::Value& root, const std::string& path);
};

// The process-wide configuration. The object shares its class's name, so other code reads
// `Configuration.fps`; where the type itself is meant, write `class Configuration`.
extern class Configuration Configuration;
