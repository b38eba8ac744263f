#pragma once
// AssetMesh: the asset type "mesh": one triangle mesh per shape of an OBJ file under
// "assets/meshes/", in file order. An entry without "src" gets one cube of half-size 0.5. The
// meshes exist on the GPU as soon as the asset is built, so a GL context must be current.
// Depends on content/Asset, render/MeshFactory, render/QuadMesh and render/TriMesh.

#include "content/Asset.h"

#include <vector>

class TriMesh;

class AssetMesh : public Asset {
public:
	// Owned, in file order.
	std::vector<TriMesh*> meshes;

	// Member: "src" (default "NO_MESH").
	AssetMesh(Json::Value json, Scenario* scenario);
	~AssetMesh() override;

	static AssetMesh* create(Json::Value json, Scenario* scenario);

	// Every mesh, first to last.
	void load() override;
	void unload() override;
};
