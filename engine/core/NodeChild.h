#pragma once
// NodeChild: an object that can hang below one or more Transforms. The first parent is the one
// that world matrices and depth follow.

#include "core/Node.h"

#include <glm/vec3.hpp>

#include <vector>

class Transform;

class NodeChild : public virtual Node {
public:
	std::vector<Transform*> parents;
	bool cumulativeModelMatrixDirty = true;
	glm::vec3 worldPos{0.f, 0.f, 0.f};

	NodeChild();
	~NodeChild() override;

	// True when t is a parent, or an ancestor of a parent; false for null.
	virtual bool hasAncestor(Transform* t);
	virtual void addParent(Transform* parent);
	// Erases the last occurrence of the parent, if any.
	virtual void removeParent(Transform* parent);
	// The first parent; a warning and null when there is none.
	virtual Transform* firstParent();
	virtual void makeCumulativeModelMatrixDirty();
	// World position of this node's origin as placed by the parent at that index; (0, 0, 0) and
	// worldPos unchanged when there is no such parent.
	virtual glm::vec3 getWorldPos(unsigned parentIndex = 0);
	// Writes one line of a tree listing to the standard output (Transforms add their children).
	virtual void printHierarchy(unsigned depth, bool last, std::vector<unsigned>& continuing);
	// 0 when there is no parent at that index, else 1 + the steps from that parent to a root.
	virtual unsigned getDepth(unsigned parentIndex = 0);

	// Prints this node and everything below it, from depth 0.
	void printHierarchy();

protected:
	// The readable class name of this object, for listings.
	std::string className() const;
	// The listing's line prefix and this node's name and address.
	void printOwnLine(unsigned depth, bool last, const std::vector<unsigned>& continuing) const;
};
