/*
 * Defines the shared static lists and the passes over them. Load runs the resources before the
 * default assets, unload runs them in the reverse order, and destruct deletes only the resources.
 * Load and unload skip null entries.
 */
#include "content/ResourceManager.h"

#include "content/Asset.h"
#include "content/Scenario.h"
#include "core/ContainerUtils.h"
#include "core/NodeResource.h"

std::vector<NodeResource*> ResourceManager::resources;
std::vector<ResourceManager*> ResourceManager::subManagers;

void ResourceManager::load() {
	for (NodeResource* resource : resources) {
		if (resource != nullptr) {
			resource->load();
		}
	}
	for (Asset* asset : Scenario::defaultAssets) {
		if (asset != nullptr) {
			asset->load();
		}
	}
}

void ResourceManager::unload() {
	for (Asset* asset : Scenario::defaultAssets) {
		if (asset != nullptr) {
			asset->unload();
		}
	}
	for (NodeResource* resource : resources) {
		if (resource != nullptr) {
			resource->unload();
		}
	}
}

void ResourceManager::destruct() {
	deleteLastFirst(resources);
}
