#include "render/MeshEntity.h"

#include "core/Prefetch.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/MeshInterface.h"
#include "render/Shader.h"

MeshEntity::MeshEntity(MeshInterface* mesh, Shader* shader, bool configureDefaultAttributes)
    : NodeShadable(nullptr), mesh(mesh) {
	meshTransform = childTransform->addChild(mesh, true);
	try {
		setShader(shader, configureDefaultAttributes);
	} catch (...) {
		// The entity is not counting the mesh yet, so the transform tree must not give back a
		// count when the half-built entity is torn down: hand the mesh back untouched.
		meshTransform->removeChild(mesh);
		throw;
	}
	mesh->incrementReferenceCount();
}

void MeshEntity::setShader(Shader* newShader, bool configureDefaultAttributes) {
	if (newShader == nullptr) {
		releaseShader();
		return;
	}
	if (!newShader->isCompiled) {
		throw "shader not compiled; cannot setShader";
	}
	bool changed = newShader != shader;
	if (changed) {
		releaseShader();
		shader = newShader;
		shader->incrementReferenceCount();
	}
	if (configureDefaultAttributes && mesh != nullptr) {
		if (loaded && changed) {
			// load() below only reaches the child transform of a loaded entity: the new
			// shader's program and attribute locations would never reach the mesh.
			shader->load();
			mesh->load();
			mesh->configureDefaultVertexAttributes(shader);
		}
		load();
	}
}

void MeshEntity::load() {
	if (!loaded) {
		mesh->load();
		if (shader != nullptr) {
			shader->load();
			mesh->configureDefaultVertexAttributes(shader);
		}
	}
	Entity::load();
}

void MeshEntity::unload() {
	if (loaded) {
		if (shader != nullptr) {
			shader->unload();
		}
		mesh->unload();
	}
	Entity::unload();
}

void MeshEntity::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	// The walk below goes from the child transform to the mesh's transform to the mesh, each read
	// only once the previous one has been: fetched together, they arrive in one wait, not three.
	Prefetch::object(childTransform);
	Prefetch::object(meshTransform);
	Prefetch::object(mesh);
	Shader* previous = renderOptions->shader;
	applyShader(renderOptions);
	Entity::render(matrixStack, renderOptions);
	renderOptions->shader = previous;
}
