#pragma once
// Entity: base of every scene object. A child node that owns its own child Transform, below
// which its content hangs; it forwards updates, loads and renders to that transform, which
// shares the entity's parents.

#include "core/NodeChild.h"
#include "core/NodeLoadable.h"
#include "core/NodeRenderable.h"
#include "core/NodeUpdatable.h"

class Transform;

class Entity : public virtual NodeUpdatable,
               public virtual NodeRenderable,
               public virtual NodeLoadable,
               public virtual NodeChild {
public:
	bool updateChildren = true;
	Transform* childTransform;
	bool ownsChildTransform = true;

	Entity();
	~Entity() override;

	void update(Step* step) override;
	void render(MatrixStack* stack, RenderOptions* options) override;
	void load() override;
	void unload() override;

	void addParent(Transform* parent) override;
	void removeParent(Transform* parent) override;
	void makeCumulativeModelMatrixDirty() override;
	using NodeChild::printHierarchy;
	void printHierarchy(unsigned depth, bool last, std::vector<unsigned>& continuing) override;
};
