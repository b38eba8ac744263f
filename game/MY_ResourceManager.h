#pragma once
// MY_ResourceManager: the game's resource manager. Building it reads the game's content file
// "assets/scenario.json" into the main scenario, registers that scenario with the engine's
// resource manager and loads every registered resource and the default assets; deleting it
// unloads and deletes them. Every asset look-up of the game is made on MY_ResourceManager::scenario.
// Build it after the engine start-up (it needs the GL context, FreeType and OpenAL) and delete
// it before the engine shut-down.
// Depends on content (ResourceManager, Scenario).

#include "content/ResourceManager.h"

class Scenario;

class MY_ResourceManager : public ResourceManager {
public:
	// The path of the game's content file, relative to the working folder.
	static constexpr const char* scenarioPath = "assets/scenario.json";

	// The main scenario; owned through the engine's resource list. Not cleared by the destructor.
	static Scenario* scenario;

	MY_ResourceManager();
	~MY_ResourceManager() override;
};
