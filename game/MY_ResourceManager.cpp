/*
 * The scenario joins the resource list before the base load, so it loads with the rest; unloading
 * precedes destruction.
 */
#include "MY_ResourceManager.h"

#include "content/Scenario.h"

Scenario* MY_ResourceManager::scenario = nullptr;

MY_ResourceManager::MY_ResourceManager() {
	scenario = new Scenario(scenarioPath);
	resources.push_back(scenario);
	ResourceManager::load();
}

MY_ResourceManager::~MY_ResourceManager() {
	ResourceManager::unload();
	ResourceManager::destruct();
}
