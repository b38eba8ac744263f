#pragma once
// Node: the shared part of every engine object. It records which interfaces the object has
// (a bit set and one pointer per interface part), so code holding an object through one interface
// reaches its other interfaces without a run-time cast. Interfaces take Node as a virtual base.

#include <cstdint>
#include <string>

class NodeRenderable;
class NodeUpdatable;
class NodeChild;
class NodeResource;
class NodeLoadable;
class NodeUI;
class NodeShadable;
class Transform;

class Node {
public:
	// Interface bits of typeFlags.
	static constexpr uint32_t TypeNode = 0x01;
	static constexpr uint32_t TypeRenderable = 0x02;
	static constexpr uint32_t TypeUpdatable = 0x04;
	static constexpr uint32_t TypeChild = 0x08;
	static constexpr uint32_t TypeResource = 0x10;
	static constexpr uint32_t TypeLoadable = 0x20;
	static constexpr uint32_t TypeUI = 0x40;
	static constexpr uint32_t TypeShadable = 0x80;

	uint32_t typeFlags = TypeNode;
	std::string name;

	NodeRenderable* renderable = nullptr;
	NodeUpdatable* updatable = nullptr;
	NodeChild* child = nullptr;
	NodeResource* resource = nullptr;
	NodeLoadable* loadable = nullptr;
	NodeUI* ui = nullptr;
	NodeShadable* shadable = nullptr;
	Transform* transform = nullptr;

	Node() = default;
	virtual ~Node();

	// The interface pointers point into this very object: a copy would point into the original.
	Node(const Node&) = delete;
	Node& operator=(const Node&) = delete;
};
