/*
 * Builds a mesh asset whose triangle meshes exist once the constructor ends, either from the OBJ
 * file or from one generated cube. Load and unload visit every mesh only when the asset's state
 * changes, then update the asset's own flag.
 */
#include "content/AssetMesh.h"

#include "core/ContainerUtils.h"
#include "core/Log.h"
#include "render/MeshFactory.h"
#include "render/QuadMesh.h"
#include "render/TriMesh.h"

AssetMesh::AssetMesh(Json::Value json, Scenario* scenario) : Asset(json, scenario) {
	const std::string src = readString(json, "src", "NO_MESH");
	if (src == "NO_MESH") {
		Log::warn("Loaded mesh without a src: Cube substitution in effect.");
		QuadMesh* cube = MeshFactory::getCubeMesh(0.5f);
		meshes.push_back(new TriMesh(cube));
		// Only the TriMesh made from the cube is kept; the cube itself is not needed afterwards.
		delete cube;
		return;
	}
	meshes = MeshFactory::loadFromObj(contentPath("assets/meshes/", src), false);
}

AssetMesh::~AssetMesh() {
	deleteLastFirst(meshes);
}

AssetMesh* AssetMesh::create(Json::Value json, Scenario* scenario) {
	return new AssetMesh(std::move(json), scenario);
}

void AssetMesh::load() {
	if (!loaded) {
		for (TriMesh* mesh : meshes) {
			mesh->load();
		}
	}
	NodeLoadable::load();
}

void AssetMesh::unload() {
	if (loaded) {
		for (TriMesh* mesh : meshes) {
			mesh->unload();
		}
	}
	NodeLoadable::unload();
}
