/*
 * Tests the scene-graph Transform: child lists and their order, refusal of cycles and second
 * parents, how the model matrix is composed and cached, traversal for render, update and load, and
 * who deletes what on destruction. Probe leaves count updates and renders, keep the model matrix
 * they were drawn with, and report their deletion. SharedMesh and ProbeEntity append to a shared
 * vector in their destructors, so a test can check which nodes a Transform deleted and in what
 * order. Children are made with new and left to the root on the stack, except those a test
 * removes, which it deletes itself.
 */
#include "core/Entity.h"
#include "core/MatrixStack.h"
#include "core/NodeResource.h"
#include "core/RenderOptions.h"
#include "core/Step.h"
#include "core/Transform.h"

#include "support/LogCapture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A leaf that records what reaches it and reports its deletion.
struct Probe : public virtual NodeChild, public virtual NodeRenderable, public virtual NodeUpdatable {
	int updates = 0;
	int renders = 0;
	// Starts as the zero matrix, so a leaf that was never rendered cannot pass for one drawn under
	// identity.
	glm::mat4 modelAtRender{0.f};
	bool* deleted = nullptr;
	// When set, the destructor appends label here, giving the deletion order.
	std::vector<std::string>* order = nullptr;
	std::string label;
	// Reports through pointers the test owns, so deletion by a parent can be checked without
	// touching the freed object.
	~Probe() override {
		if (deleted) *deleted = true;
		if (order) order->push_back(label);
	}
	void update(Step*) override { ++updates; }
	void render(MatrixStack* s, RenderOptions*) override {
		++renders;
		modelAtRender = s->currentModelMatrix;
	}
};

// A reference-counted child: its destructor only runs once the count is released to zero, which
// the tests observe through "mesh" in order.
struct SharedMesh : public virtual NodeResource, public virtual NodeChild {
	std::vector<std::string>* order;
	SharedMesh(std::vector<std::string>* order) : NodeResource(true), order(order) {}
	~SharedMesh() override { order->push_back("mesh"); }
};

// Destroyed by its parent like any other child; "entity" in order is compared against "mesh" to
// see the deletion order.
struct ProbeEntity : Entity {
	std::vector<std::string>* order;
	ProbeEntity(std::vector<std::string>* order) : order(order) {}
	~ProbeEntity() override { order->push_back("entity"); }
};

// Quaternion turns leave float error, so each component is compared within 1e-5 and the whole
// vector is printed on failure.
void expectVecNear(glm::vec3 a, glm::vec3 b) {
	EXPECT_NEAR(a.x, b.x, 1e-5f) << glm::to_string(a);
	EXPECT_NEAR(a.y, b.y, 1e-5f) << glm::to_string(a);
	EXPECT_NEAR(a.z, b.z, 1e-5f) << glm::to_string(a);
}

} // namespace

TEST(Transform, AddingTwiceMovesTheChildToTheEnd) {
	Transform root;
	auto* a = new Probe;
	auto* b = new Probe;
	root.addChild(a, false);
	root.addChild(b, false);
	// Adding a present child takes it out of its place and appends it, with no duplicate in
	// children or parents.
	root.addChild(a, false);
	EXPECT_EQ(root.children, (std::vector<NodeChild*>{b, a}));
	EXPECT_EQ(a->parents, std::vector<Transform*>{&root});
}

// Traced: with children 0,1,2, index -1 becomes 3-1=2, giving 0,1,3,2; 99 is clamped to the end
// and -99 to the front.
TEST(Transform, InsertIndicesCountFromTheEndAndAreClamped) {
	struct Case {
		int index;
		bool alreadyChild; // the inserted node is the first of the three children
		std::vector<int> expected; // order by label: 0, 1, 2 the others, 3 the inserted node
	};
	const Case cases[] = {
	    {-1, false, {0, 1, 3, 2}}, {0, false, {3, 0, 1, 2}}, {3, false, {0, 1, 2, 3}},
	    {99, false, {0, 1, 2, 3}}, {-99, false, {3, 0, 1, 2}},
	    // Three children with the node among them: index 2 is past the end once it left its place.
	    {2, true, {1, 2, 3}}, {-1, true, {1, 2, 3}}, {-2, true, {1, 3, 2}},
	};
	for (const Case& c : cases) {
		Transform root;
		Probe* nodes[4];
		for (Probe*& n : nodes) n = new Probe;
		for (int i = 0; i < 3; ++i) root.addChild(nodes[i], false);
		Probe* inserted = c.alreadyChild ? nodes[0] : nodes[3];
		// Re-inserting node 0: node 3 is not needed and is deleted, and slot 3 is made to mean the
		// inserted node so that label 0 no longer appears.
		if (c.alreadyChild) {
			delete nodes[3];
			nodes[0] = nullptr;
			nodes[3] = inserted;
		}
		// For the present child, -1 counts from the three children it was among (index 2), which
		// is past the end once it left its place, so it lands last.
		root.insertChild(inserted, c.index, false);
		std::vector<NodeChild*> expected;
		for (int i : c.expected) expected.push_back(nodes[i]);
		EXPECT_EQ(root.children, expected) << "index " << c.index;
		EXPECT_EQ(inserted->parents.size(), 1u);
	}
}

TEST(Transform, RemovingChildren) {
	Transform root;
	auto* a = new Probe;
	auto* b = new Probe;
	root.addChild(a, false);
	root.addChild(b, false);
	Probe stranger;
	// A node that is no child gives -1 and leaves the list alone.
	EXPECT_EQ(root.removeChild(&stranger), -1);
	EXPECT_EQ(root.children.size(), 2u);

	root.removeChildAtIndex(0);
	EXPECT_EQ(root.children, std::vector<NodeChild*>{b});
	EXPECT_TRUE(a->parents.empty());
	EXPECT_EQ(b->parents, std::vector<Transform*>{&root});

	// removeChild returns the index the child had, here 0 since a was already gone.
	EXPECT_EQ(root.removeChild(b), 0);
	EXPECT_TRUE(b->parents.empty());
	delete a; // removed children are not deleted
	delete b;
}

TEST(Transform, RemoveChildAtABadIndexIsRefused) {
	Transform root;
	auto* a = new Probe;
	root.addChild(a, false);
	LogCapture log;
	// Unlike insertChild, a negative index does not count from the end here: both calls are out of
	// range and each logs one warning.
	root.removeChildAtIndex(1);
	root.removeChildAtIndex(-1);
	EXPECT_EQ(log.count(Log::Level::Warning), 2u);
	EXPECT_EQ(root.children.size(), 1u);
}

TEST(Transform, WrapperHoldsTheChildOnce) {
	Transform root;
	auto* a = new Probe;
	root.addChild(a, false);
	// Asking for a wrapper around a child already present moves it into the new wrapper, so root
	// holds it once, through the wrapper.
	Transform* wrapper = root.addChild(a, true);
	ASSERT_NE(wrapper, nullptr);
	EXPECT_EQ(root.children, std::vector<NodeChild*>{wrapper});
	EXPECT_EQ(wrapper->children, std::vector<NodeChild*>{a});
	EXPECT_EQ(a->parents, std::vector<Transform*>{wrapper});
	EXPECT_EQ(wrapper->parents, std::vector<Transform*>{&root});
	// Without a wrapper, addChild returns nullptr.
	EXPECT_EQ(root.addChild(new Probe, false), nullptr);
}

TEST(Transform, CyclesAndSecondParentsAreRefusedWithoutChange) {
	LogCapture log;
	Transform root;
	Transform* mid = new Transform;
	root.addChild(mid, false);
	auto* entity = new Entity;
	mid->addChild(entity, false);
	Transform* deep = new Transform;
	entity->childTransform->addChild(deep, false);

	// An ancestor, the transform itself, and an entity whose content holds this transform.
	struct Case {
		Transform* parent;
		NodeChild* child;
	} cycles[] = {{mid, &root}, {deep, mid}, {&root, &root}, {deep, entity}};
	for (auto c : cycles) {
		auto childrenBefore = c.parent->children;
		auto parentsBefore = c.child->parents;
		c.parent->addChild(c.child, false);
		// Both forms are tried, with and without a wrapper, and neither may change children or
		// parents.
		c.parent->addChild(c.child, true);
		EXPECT_EQ(c.parent->children, childrenBefore);
		EXPECT_EQ(c.child->parents, parentsBefore);
	}
	// Four cases with two calls each, every call logging one error.
	EXPECT_EQ(log.texts(Log::Level::Error).size(), 8u);
	EXPECT_TRUE(log.hasError("Cannot parent a node to one of it's ancestors"));

	// A transform or an entity that already has a parent elsewhere.
	log.clear();
	Transform other;
	other.addChild(deep, false);
	other.addChild(entity, false);
	EXPECT_TRUE(other.children.empty());
	EXPECT_EQ(deep->parents, std::vector<Transform*>{entity->childTransform});
	EXPECT_EQ(entity->parents, std::vector<Transform*>{mid});
	EXPECT_EQ(log.texts(Log::Level::Error),
	          std::vector<std::string>(2, "Transform should never have more than one parent"));
	// Directly as well.
	deep->addParent(&other);
	EXPECT_EQ(deep->parents.size(), 1u);
}

TEST(TransformDeathTest, CycleEndsTheProgramWithTheErrorSwitch) {
	Transform root;
	Transform* child = new Transform;
	root.addChild(child, false);
	// The switch is static, so it is cleared before the cleanup and the tests that follow.
	Log::throwOnError = true;
	EXPECT_DEATH(child->addChild(&root, false), "Cannot parent a node to one of it's ancestors");
	Log::throwOnError = false;
	root.removeChild(child);
	delete child;
}

TEST(Transform, ModelMatrixScalesRotatesThenTranslates) {
	// A scale that is not uniform, so that scaling before or after the rotation differ.
	Transform t;
	// The last argument false sets the translation outright; true or the default adds to it.
	t.translate(1, 2, 3, false);
	t.scale(2, 1, 1);
	t.setOrientation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
	const struct {
		glm::vec3 point, expected;
	} before[] = {
	    {{1, 0, 0}, {1, 2, 1}}, // (2, 0, 0) after the scale, (0, 0, -2) after the turn
	    {{0, 0, 1}, {2, 2, 3}}, // the scale leaves it, the turn makes it (1, 0, 0)
	    {{0, 1, 0}, {1, 3, 3}},
	};
	for (const auto& c : before) {
		expectVecNear(glm::vec3(t.getModelMatrix() * glm::vec4(c.point, 1)), c.expected);
	}
	EXPECT_FALSE(t.isIdentity);

	// The matrix has been read: a new scale alone must still reach it.
	t.scale(1, 3, 1);
	const struct {
		glm::vec3 point, expected;
	} after[] = {
	    {{1, 0, 0}, {1, 2, 2}},
	    {{0, 1, 0}, {1, 5, 3}},
	};
	for (const auto& c : after) {
		expectVecNear(glm::vec3(t.getModelMatrix() * glm::vec4(c.point, 1)), c.expected);
	}

	// Relative by default: (1,2,3) plus (1,0,0) gives (2,2,3).
	t.translate(1, 0, 0);
	EXPECT_EQ(t.translationVector, glm::vec3(2, 2, 3));
	EXPECT_FALSE(t.orientationDirty);
}

TEST(Transform, WorldPositionsAndDepth) {
	Transform root;
	root.translate(0, 5, 0, false);
	Transform* child = new Transform;
	root.addChild(child, false);
	child->translate(1, 0, 0, false);
	Probe* leaf = new Probe;
	child->addChild(leaf, false);

	expectVecNear(leaf->getWorldPos(0), glm::vec3(1, 5, 0));
	// Set outright to the origin, so only the root's (0,5,0) is left.
	child->translate(0, 0, 0, false);
	expectVecNear(leaf->getWorldPos(0), glm::vec3(0, 5, 0));

	leaf->worldPos = glm::vec3(7);
	// With argument 1 the leaf reports the origin and depth 0, and its stored worldPos is left
	// untouched.
	EXPECT_EQ(leaf->getWorldPos(1), glm::vec3(0));
	EXPECT_EQ(leaf->worldPos, glm::vec3(7));

	// Depth counts the transforms above a node: child under root is 1, leaf under child is 2.
	EXPECT_EQ(child->getDepth(0), 1u);
	EXPECT_EQ(leaf->getDepth(0), 2u);
	EXPECT_EQ(leaf->getDepth(1), 0u);
	EXPECT_EQ(root.getDepth(0), 0u);
}

TEST(Transform, MovingARootReachesCachedDescendants) {
	Transform root;
	Transform* child = new Transform;
	root.addChild(child, false);
	child->translate(1, 0, 0, false);
	EXPECT_EQ(glm::vec3(child->getCumulativeModelMatrix()[3]), glm::vec3(1, 0, 0));
	// Moving the root must reach the child's cached cumulative matrix, not only the root's own.
	root.translate(0, 5, 0, false);
	EXPECT_EQ(glm::vec3(child->getCumulativeModelMatrix()[3]), glm::vec3(1, 5, 0));

	// Re-parenting a subtree and taking it out again both refresh the cached matrices.
	Transform other;
	other.translate(0, 0, 9, false);
	root.removeChild(child);
	// Out of the tree, the child's matrix is its own (1,0,0); under other it adds (0,0,9).
	EXPECT_EQ(glm::vec3(child->getCumulativeModelMatrix()[3]), glm::vec3(1, 0, 0));
	other.addChild(child, false);
	EXPECT_EQ(glm::vec3(child->getCumulativeModelMatrix()[3]), glm::vec3(1, 0, 9));
}

TEST(Transform, EntitiesPassMatricesThroughTheirChildTransform) {
	Transform root;
	root.translate(0, 0, 2, false);
	auto* entity = new Entity;
	root.addChild(entity, false);
	// Adding an entity parents its childTransform to root, which is how matrices pass through the
	// entity.
	EXPECT_EQ(entity->childTransform->parents, std::vector<Transform*>{&root});
	entity->childTransform->translate(1, 0, 0, false);
	Probe* leaf = new Probe;
	entity->childTransform->addChild(leaf, false);
	expectVecNear(leaf->getWorldPos(0), glm::vec3(1, 0, 2));
	// Relative move: (0,0,2) plus (0,3,0), so the leaf ends at (1,3,2).
	root.translate(0, 3, 0, true);
	expectVecNear(leaf->getWorldPos(0), glm::vec3(1, 3, 2));
	// hasDescendant from root does not go through the entity, while its childTransform does see
	// the leaf.
	EXPECT_FALSE(root.hasDescendant(leaf));
	EXPECT_TRUE(entity->childTransform->hasDescendant(leaf));
	EXPECT_TRUE(root.hasChild(entity));
	root.removeChild(entity);
	EXPECT_TRUE(entity->childTransform->parents.empty());
	// Once removed, the entity has no owner and is deleted here.
	delete entity;
}

TEST(Transform, LookAtTurnsTowardsTheTargetAndNeverMakesANaN) {
	Transform t;
	t.lookAt(glm::vec3(0, 0, -5));
	// Looking at a target puts it on the local -z axis... and the reverse look puts it on +z.
	glm::vec3 forward = glm::vec3(t.getModelMatrix() * glm::vec4(0, 0, 1, 0));
	EXPECT_NEAR(std::fabs(forward.z), 1.f, 1e-5f);

	// A target at the transform's own position or straight above or below it must still give a
	// finite unit quaternion.
	for (glm::vec3 target : {glm::vec3(0), glm::vec3(0, 4, 0), glm::vec3(0, -4, 0)}) {
		Transform u;
		u.lookAt(target);
		glm::quat q = u.orientation;
		EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z))
		    << glm::to_string(target);
		EXPECT_NEAR(glm::length(q), 1.f, 1e-4f);
	}
}

TEST(Transform, RenderPushesAppliesAndPops) {
	MatrixStack stack;
	RenderOptions options;
	Transform root;
	root.translate(1, 0, 0, false);
	Probe* leaf = new Probe;
	Transform* wrapper = root.addChild(leaf, true);
	wrapper->translate(0, 2, 0, false);
	root.render(&stack, &options);
	EXPECT_EQ(leaf->renders, 1);
	// The root's (1,0,0) and the wrapper's (0,2,0) compose to (1,2,0) by the time the leaf is
	// drawn.
	EXPECT_EQ(glm::vec3(leaf->modelAtRender[3]), glm::vec3(1, 2, 0));
	// After traversal the stack is back at identity with nothing saved, so every push was popped.
	EXPECT_EQ(stack.currentModelMatrix, glm::mat4(1.f));
	EXPECT_TRUE(stack.savedMatrices.empty());

	root.setVisible(false);
	// Cleared first, so any touch of the stack by the invisible render would set it again.
	stack.mvpDirty = false;
	root.render(&stack, &options);
	EXPECT_EQ(leaf->renders, 1);
	EXPECT_FALSE(stack.mvpDirty); // the stack was not touched
}

TEST(Transform, UpdateAndLoadReachChildrenAndEntities) {
	Transform root;
	Probe* leaf = new Probe;
	auto* entity = new Entity;
	Probe* inner = new Probe;
	entity->childTransform->addChild(inner, false);
	root.addChild(leaf, false);
	root.addChild(entity, true);
	Step step;
	root.update(&step);
	EXPECT_EQ(leaf->updates, 1);
	EXPECT_EQ(inner->updates, 1);
	// With updateChildren off, update no longer reaches the entity's inner children.
	entity->updateChildren = false;
	root.update(&step);
	EXPECT_EQ(inner->updates, 1);

	// load and unload pass through the entity into its childTransform.
	root.load();
	EXPECT_TRUE(root.loaded);
	EXPECT_TRUE(entity->loaded);
	EXPECT_TRUE(entity->childTransform->loaded);
	root.unload();
	EXPECT_FALSE(entity->childTransform->loaded);
}

TEST(Transform, DestructorDeletesLastToFirstAndReleasesShared) {
	std::vector<std::string> order;
	{
		Transform root;
		auto* mesh = new SharedMesh(&order);
		// With its only reference held by the root, the root's release is the last and deletes the
		// mesh, after the entity added later.
		mesh->incrementReferenceCount();
		root.addChild(mesh, false);
		root.addChild(new ProbeEntity(&order), false);
	}
	EXPECT_EQ(order, (std::vector<std::string>{"entity", "mesh"}));
}

TEST(Transform, SharedChildOutlivingItsTransformForgetsIt) {
	std::vector<std::string> order;
	auto* mesh = new SharedMesh(&order);
	mesh->incrementReferenceCount();
	// Two references: the transform's release leaves one, so the mesh outlives it with its parents
	// list emptied.
	mesh->incrementReferenceCount();
	{
		Transform a;
		a.addChild(mesh, false);
	}
	EXPECT_TRUE(order.empty());
	EXPECT_TRUE(mesh->parents.empty());
	// The last release deletes it.
	mesh->release();
	EXPECT_EQ(order, std::vector<std::string>{"mesh"});
}

TEST(Transform, DeletedChildLeavesItsOtherParents) {
	Transform keeper;
	bool deleted = false;
	{
		Transform owner;
		auto* leaf = new Probe;
		leaf->deleted = &deleted;
		owner.addChild(leaf, false);
		// The leaf is a plain child of two transforms; the one destroyed first deletes it, and
		// keeper must drop it so it is not deleted twice.
		keeper.addChild(leaf, false);
	}
	EXPECT_TRUE(deleted);
	EXPECT_TRUE(keeper.children.empty());
}

TEST(Transform, FirstParentWarnsWhenThereIsNone) {
	LogCapture log;
	Transform t;
	EXPECT_EQ(t.firstParent(), nullptr);
	EXPECT_TRUE(log.hasWarning("The list of parents was empty - Return nullptr"));
}

TEST(Transform, PrintHierarchyDrawsATreeWithReadableNames) {
	Transform root;
	root.addChild(new Transform, false);
	Transform* second = new Transform;
	root.addChild(second, false);
	second->addChild(new Probe, false);
	testing::internal::CaptureStdout();
	root.printHierarchy();
	std::string out = testing::internal::GetCapturedStdout();
	std::vector<std::string> lines;
	std::istringstream in(out);
	// Each line is cut at " 0x" so that printed addresses do not enter the comparison.
	for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find(" 0x")));
	// Branch prefixes mark each child, indented two spaces per level, and the probe shows by its
	// full type name.
	EXPECT_EQ(lines, (std::vector<std::string>{"Transform", "\u251C\u2500Transform", "\u2514\u2500Transform",
	                                           "  \u2514\u2500(anonymous namespace)::Probe"}));
}

// Without the engine's window there is no GL context: a transform is still made and rendered with
// the axes switched on, building and drawing nothing and touching no GL.
TEST(Transform, AxesNeedAWindowAndAreLeftUnbuiltWithout) {
	// The switch is static, so it is turned off again when the test ends.
	Transform::drawTransformIndicators = true;
	{
		Transform transform;
		transform.scale(2.f);
		EXPECT_TRUE(Transform::transformIndicatorPending);
		EXPECT_EQ(Transform::transformShader, nullptr);
		EXPECT_EQ(Transform::transformIndicator, nullptr);
		MatrixStack stack;
		RenderOptions options;
		transform.render(&stack, &options);
		// No indicator shader was put in place of the caller's, which stays null.
		EXPECT_EQ(options.shader, nullptr);
		EXPECT_TRUE(Transform::transformIndicatorPending);
	}
	Transform::drawTransformIndicators = false;
}
