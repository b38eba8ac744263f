/*
 * Implements a node's links to its parent transforms. It records them, answers ancestry,
 * world-position and depth queries by walking up the parent lists, and prints the node as one line
 * of a tree. Adding or removing a parent marks the cached cumulative matrix stale. getWorldPos
 * reads a first parent's getCumulativeModelMatrix, and printHierarchy passes depth and open
 * columns to printOwnLine.
 */
#include "core/NodeChild.h"

#include "core/Log.h"
#include "core/Transform.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <typeinfo>

NodeChild::NodeChild() {
	typeFlags |= TypeChild;
	child = this;
}

NodeChild::~NodeChild() = default;

bool NodeChild::hasAncestor(Transform* t) {
	if (t == nullptr) {
		return false;
	}
	// Searches depth first through every parent, not only the first.
	for (Transform* parent : parents) {
		if (parent == t || parent->hasAncestor(t)) {
			return true;
		}
	}
	return false;
}

void NodeChild::addParent(Transform* parent) {
	parents.push_back(parent);
	makeCumulativeModelMatrixDirty();
}

void NodeChild::removeParent(Transform* parent) {
	// Searching from the back removes the last occurrence: parents {A, B, A} minus A leave {A, B};
	// next(it).base() is the forward iterator to that element.
	auto it = std::find(parents.rbegin(), parents.rend(), parent);
	if (it == parents.rend()) {
		return;
	}
	parents.erase(std::next(it).base());
	// Cached world matrices below this node were made through the parent it has just left.
	makeCumulativeModelMatrixDirty();
}

Transform* NodeChild::firstParent() {
	if (parents.empty()) {
		Log::warn("The list of parents was empty - Return nullptr");
		return nullptr;
	}
	return parents.front();
}

void NodeChild::makeCumulativeModelMatrixDirty() { cumulativeModelMatrixDirty = true; }

// An index past the end gives the origin and leaves worldPos unchanged.
glm::vec3 NodeChild::getWorldPos(unsigned parentIndex) {
	if (parentIndex >= parents.size()) {
		return glm::vec3(0.f);
	}
	Transform* t = parents[parentIndex];
	glm::vec3 p = t->translationVector;
	// A transform with zero translation puts a node at its own parent's origin: skip it.
	while (p == glm::vec3(0.f) && !t->parents.empty()) {
		t = t->parents.front();
		p = t->translationVector;
	}
	glm::vec3 result = p;
	if (!t->parents.empty()) {
		result = glm::vec3(t->parents.front()->getCumulativeModelMatrix() * glm::vec4(p, 1.f));
	}
	worldPos = result;
	return result;
}

unsigned NodeChild::getDepth(unsigned parentIndex) {
	if (parentIndex >= parents.size()) {
		return 0;
	}
	unsigned depth = 1;
	// Counts transforms up the first-parent chain; a parent with no parents gives 1.
	for (Transform* t = parents[parentIndex]; !t->parents.empty(); t = t->parents.front()) {
		++depth;
	}
	return depth;
}

std::string NodeChild::className() const {
	const char* mangled = typeid(*this).name();
	int status = 0;
	// __cxa_demangle allocates with malloc, so std::free releases the result; on failure the
	// mangled name is printed instead.
	std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
	return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void NodeChild::printOwnLine(unsigned depth, bool last, const std::vector<unsigned>& continuing) const {
	// The tree is drawn with the box-drawing characters, encoded for a UTF-8 terminal.
	std::string line;
	// Example: depth 2 with continuing {1} and last true gives a vertical bar, then a corner and a
	// dash; depth 0 gives no prefix.
	for (unsigned i = 1; i <= depth; ++i) {
		if (i == depth) {
			line += last ? "\u2514" : "\u251C";
			line += "\u2500";
		} else if (std::find(continuing.begin(), continuing.end(), i) != continuing.end()) {
			line += "\u2502 ";
		} else {
			line += "  ";
		}
	}
	// Casting to const void* prints the address of the whole object, the same through any base.
	std::cout << line << className() << ' ' << dynamic_cast<const void*>(this) << '\n';
}

void NodeChild::printHierarchy(unsigned depth, bool last, std::vector<unsigned>& continuing) {
	printOwnLine(depth, last, continuing);
}

void NodeChild::printHierarchy() {
	std::vector<unsigned> continuing;
	printHierarchy(0, true, continuing);
}
