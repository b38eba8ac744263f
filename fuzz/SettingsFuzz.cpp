// Fuzzes the settings reader with the text of "data/config.json". Whatever the text, the reader
// returns, and the settings start-up and the loop read are in their ranges.

#include "app/Configuration.h"
#include "support/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	fuzzing::quietLog();
	class Configuration settings;
	settings.loadText(std::string(reinterpret_cast<const char*>(data), size), "config.json");
	fuzzing::require(settings.fps >= settings.minFps && settings.fps <= settings.maxFps, "fps in range");
	fuzzing::require(settings.gain.count("master") == 1, "a master gain");
	for (const auto& entry : settings.gain) {
		fuzzing::require(entry.second >= 0 && entry.second <= 1, "gains from 0 to 1");
	}
	fuzzing::require(settings.rngSeed >= 0, "a seed from the clock for a negative one");
	return 0;
}
