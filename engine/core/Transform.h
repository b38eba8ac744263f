#pragma once
// Transform: a scene-graph node with a translation, an orientation and a scale, cached matrices
// behind dirty flags, and an ordered list of children that it updates, loads and renders.
// A Transform owns its children: deleting it deletes them, or releases the shared ones.
// For debugging every Transform can draw its local axes (red x, green y, blue z) with one mesh and
// one shader shared by all; those need a GL context and are built by the first Transform made
// while one is current, released by the engine's shut-down and built again after a new start-up.

#include "core/NodeChild.h"
#include "core/NodeLoadable.h"
#include "core/NodeRenderable.h"
#include "core/NodeUpdatable.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

class ComponentShaderBase;
class MeshInterface;

class Transform : public virtual NodeChild,
                  public virtual NodeLoadable,
                  public virtual NodeRenderable,
                  public virtual NodeUpdatable {
public:
	// What rendering reads of every transform comes first, so that a walk over a tree whose nodes
	// are no longer in the cache fetches few lines per node: the flags, the children and the
	// model matrix share the object's first lines with its virtual-table pointer.

	// Nothing has been translated, rotated or scaled yet: rendering skips the model matrix.
	bool isIdentity = true;
	bool translationDirty = true;
	bool scaleDirty = true;
	bool orientationDirty = true;
	bool orientationScaleDirty = true;
	bool modelDirty = true;
	std::vector<NodeChild*> children;
	glm::mat4 modelMatrix{1.f};

	glm::vec3 translationVector{0.f, 0.f, 0.f};
	glm::vec3 scaleVector{1.f, 1.f, 1.f};
	glm::quat orientation{1.f, 0.f, 0.f, 0.f};
	glm::mat4 translationMatrix{1.f};
	glm::mat4 scaleMatrix{1.f};
	glm::mat4 orientationMatrix{1.f};
	glm::mat4 orientationScaleMatrix{1.f};
	glm::mat4 cumulativeModelMatrix{1.f};

	// While set, every rendered Transform also draws its axes (a debugging aid).
	static bool drawTransformIndicators;
	// The axes' shader ("Transform Indicator Shader") and mesh ("Transform Indicator"), each
	// counted once by these statics; null until built.
	static ComponentShaderBase* transformShader;
	static MeshInterface* transformIndicator;
	// The two statics above still have to be built.
	static bool transformIndicatorPending;

	// Builds the axes' shader and mesh when they are pending and a GL context is current; else
	// does nothing, so a Transform can be made without GL.
	static void buildTransformIndicator();
	// Releases the axes' shader and mesh (the GL context must still be current) and marks them
	// pending, so that the next Transform after a new start-up builds them afresh.
	static void releaseTransformIndicator();

	Transform();
	~Transform() override;

	// Appends the child (moving it to the end if it is already listed). With underNewTransform
	// the child goes below a new Transform, which is appended instead and returned.
	virtual Transform* addChild(NodeChild* child, bool underNewTransform = true);
	// As addChild, at an index; a negative index counts from the end (-1: before the last child).
	virtual Transform* insertChild(NodeChild* child, int index, bool underNewTransform = true);
	// Unlists the child at the index (not deleted); a warning when there is no such child.
	virtual void removeChildAtIndex(int index);
	// Unlists the last occurrence of the child (not deleted); its index, or -1 when absent.
	virtual int removeChild(NodeChild* child);
	virtual bool hasChild(NodeChild* node);
	// Looks through child Transforms, but not into Entities.
	virtual bool hasDescendant(NodeChild* node);

	Transform* translate(float x, float y, float z, bool relative = true);
	Transform* translate(const glm::vec3& v, bool relative = true);
	void scale(float x, float y, float z);
	void scale(float s);
	void setOrientation(glm::quat q);
	// Turns the orientation towards a target position; interpolation 1 turns at once.
	void lookAt(glm::vec3 target, glm::vec3 up = glm::vec3(0.f, 1.f, 0.f), float interpolation = 1.f);

	glm::mat4 getModelMatrix();
	// Parent's cumulative matrix times the own model matrix; cached until marked dirty.
	glm::mat4 getCumulativeModelMatrix();

	void addParent(Transform* parent) override;
	void makeCumulativeModelMatrixDirty() override;
	using NodeChild::printHierarchy;
	void printHierarchy(unsigned depth, bool last, std::vector<unsigned>& continuing) override;

	void load() override;
	void unload() override;
	void render(MatrixStack* stack, RenderOptions* options) override;
	void update(Step* step) override;

private:
	// Whether the child may hang below this transform without making a cycle or giving a
	// Transform a second parent; reports the reason when not. Checked before the list changes.
	bool canAdopt(NodeChild* child);
	Transform* placeChild(NodeChild* child, int index, bool underNewTransform);
	void markChanged();
	// Draws the shared axes with the current matrices, leaving the line width and the options'
	// shader as they were.
	void renderTransformIndicator(MatrixStack* stack, RenderOptions* options);
};
