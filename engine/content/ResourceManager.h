#pragma once
// ResourceManager: one process-wide list of shared resources that are loaded, unloaded and
// deleted together, with the scenario's default assets: load takes the resources and then the
// defaults, unload the defaults and then the resources (around a full-screen switch, while the
// old GL context still exists), destruct deletes the resources but never the defaults, which the
// engine shut-down deletes. A game derives its own manager, which registers its resources.
// Depends on core (Node, NodeResource) and content/Scenario.

#include "core/Node.h"

#include <vector>

class NodeResource;

class ResourceManager : public Node {
public:
	// Registering is appending (the reference count is not touched), at most once per resource;
	// the list owns its resources from then on.
	static std::vector<NodeResource*> resources;
	// Further managers. Every manager shares the lists above, so a member adds nothing to load
	// or unload: they are not visited.
	static std::vector<ResourceManager*> subManagers;

	static void load();
	static void unload();
	// Deletes every resource, last first, whatever its reference count, and empties the list.
	static void destruct();
};
