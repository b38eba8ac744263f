/*
 * Implements Entity by passing each call on to its child transform: updates only while
 * updateChildren is set, and renders only while visible.
 */
#include "core/Entity.h"

#include "core/Log.h"
#include "core/Transform.h"

Entity::Entity() : childTransform(new Transform()) {}

Entity::~Entity() {
	// A child transform whose ownership was given up is left for its owner.
	if (ownsChildTransform) {
		delete childTransform;
		ownsChildTransform = false;
	}
}

void Entity::update(Step* step) {
	if (updateChildren) {
		childTransform->update(step);
	}
}

void Entity::render(MatrixStack* stack, RenderOptions* options) {
	if (visible) {
		childTransform->render(stack, options);
	}
}

void Entity::load() {
	// The child transform loads before the base load runs, and unload keeps the same order.
	childTransform->load();
	NodeLoadable::load();
}

void Entity::unload() {
	childTransform->unload();
	NodeLoadable::unload();
}

void Entity::addParent(Transform* parent) {
	// The child transform can have one parent only, and the entity shares it: refuse before
	// either of them changes.
	if (!childTransform->parents.empty()) {
		Log::error("Transform should never have more than one parent");
		return;
	}
	NodeChild::addParent(parent);
	childTransform->addParent(parent);
}

void Entity::removeParent(Transform* parent) {
	NodeChild::removeParent(parent);
	childTransform->removeParent(parent);
}

void Entity::makeCumulativeModelMatrixDirty() {
	cumulativeModelMatrixDirty = true;
	childTransform->makeCumulativeModelMatrixDirty();
}

void Entity::printHierarchy(unsigned depth, bool last, std::vector<unsigned>& continuing) {
	// The entity's own line is never marked last, because its child transform follows at the same
	// depth and takes the caller's last flag.
	printOwnLine(depth, false, continuing);
	childTransform->printHierarchy(depth, last, continuing);
}
