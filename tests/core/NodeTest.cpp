/*
 * Tests how node parts combine. Each interface is a virtual base sharing one Node, sets its bit in
 * typeFlags and points its own pointer at itself. The expected masks are unions over a base bit
 * 0x1 that every bare node carries. NodeResource adds reference counting: release deletes an
 * auto-release resource once the count falls to zero or below.
 */
#include "core/Entity.h"
#include "core/NodeContent.h"
#include "core/NodeResource.h"
#include "core/RenderOptions.h"
#include "core/Step.h"
#include "core/Transform.h"

#include <gtest/gtest.h>

namespace {

// Virtual inheritance gives the four interfaces a single shared Node, so their bits and pointers
// land on one object.
struct FourInterfaces : public virtual NodeUpdatable,
                        public virtual NodeRenderable,
                        public virtual NodeLoadable,
                        public virtual NodeChild {
	void update(Step*) override {}
	void render(MatrixStack*, RenderOptions*) override {}
};

// A resource that reports its own deletion.
struct CountedResource : public virtual NodeResource {
	// Owned by the test; the destructor sets it so the test can observe a deletion done inside
	// release.
	bool* deleted;
	CountedResource(bool autoRelease, bool* deleted) : NodeResource(autoRelease), deleted(deleted) {}
	~CountedResource() override { *deleted = true; }
};

} // namespace

TEST(Node, FreshNodeHasOnlyItsOwnBit) {
	Step step;
	EXPECT_EQ(step.typeFlags, 0x1u);
	EXPECT_TRUE(step.name.empty());
	EXPECT_EQ(step.renderable, nullptr);
	EXPECT_EQ(step.transform, nullptr);
}

TEST(Node, InterfacePartsFillBitsAndPointers) {
	FourInterfaces node;
	// Parts that are not mixed in keep null pointers; a new node is visible and not loaded.
	EXPECT_EQ(node.typeFlags, 0x2Fu);
	EXPECT_EQ(node.updatable, static_cast<NodeUpdatable*>(&node));
	EXPECT_EQ(node.renderable, static_cast<NodeRenderable*>(&node));
	EXPECT_EQ(node.loadable, static_cast<NodeLoadable*>(&node));
	EXPECT_EQ(node.child, static_cast<NodeChild*>(&node));
	EXPECT_EQ(node.resource, nullptr);
	EXPECT_EQ(node.ui, nullptr);
	EXPECT_EQ(node.shadable, nullptr);
	EXPECT_EQ(node.transform, nullptr);
	EXPECT_TRUE(node.visible);
	EXPECT_FALSE(node.loaded);
}

TEST(Node, TransformAndEntityBits) {
	Transform t;
	// Transform has the same bits and points transform at itself, while Entity leaves transform
	// null.
	EXPECT_EQ(t.typeFlags, 0x2Fu);
	EXPECT_EQ(t.transform, &t);
	Entity e;
	EXPECT_EQ(e.typeFlags, 0x2Fu);
	EXPECT_EQ(e.transform, nullptr);
}

TEST(Node, BareResourceIsAlsoLoadable) {
	bool deleted = false;
	auto* r = new CountedResource(false, &deleted);
	// A resource also brings in the loadable part, so its mask includes the loadable bit and its
	// loadable pointer is set.
	EXPECT_EQ(r->typeFlags, 0x31u);
	EXPECT_EQ(r->loadable, static_cast<NodeLoadable*>(r));
	EXPECT_EQ(r->referenceCount, 0);
	delete r;
}

TEST(Node, ContentIsAMarkerOnly) {
	struct Content : NodeContent {};
	Content c;
	EXPECT_EQ(c.typeFlags, 0x1u);
}

TEST(Node, LoadAndUnloadKeepTheFlag) {
	FourInterfaces node;
	node.load();
	EXPECT_TRUE(node.loaded);
	node.unload();
	EXPECT_FALSE(node.loaded);
}

TEST(NodeResource, UncountedAutoReleaseIsDeletedAtMinusOne) {
	bool deleted = false;
	auto* r = new CountedResource(true, &deleted);
	// The count goes from 0 to -1, which is enough to delete it.
	r->release();
	EXPECT_TRUE(deleted);
}

TEST(NodeResource, CountedTwiceSurvivesOneRelease) {
	bool deleted = false;
	auto* r = new CountedResource(true, &deleted);
	r->incrementReferenceCount();
	r->incrementReferenceCount();
	// Trace: 2 → 1 survives, then 1 → 0 deletes.
	r->release();
	EXPECT_FALSE(deleted);
	EXPECT_EQ(r->referenceCount, 1);
	r->release();
	EXPECT_TRUE(deleted);
}

TEST(NodeResource, WithoutAutoReleaseNeverDeletedByRelease) {
	bool deleted = false;
	auto* r = new CountedResource(false, &deleted);
	for (int i = 0; i < 3; ++i) {
		r->release();
	}
	EXPECT_FALSE(deleted);
	// Without auto-release the count just keeps falling.
	EXPECT_EQ(r->referenceCount, -3);
	// Deleting through Node* still runs CountedResource's destructor, as the flag shows.
	delete static_cast<Node*>(r);
	EXPECT_TRUE(deleted);
}

TEST(Node, DeletingThroughTheNodePartDestroysTheWholeObject) {
	bool deleted = false;
	Node* n = new CountedResource(true, &deleted);
	delete n;
	EXPECT_TRUE(deleted);
}
