#include "core/Transform.h"

#include "core/EngineState.h"
#include "core/Entity.h"
#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/NodeResource.h"
#include "core/Prefetch.h"
#include "core/RenderOptions.h"
#include "render/MeshInterface.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

bool Transform::drawTransformIndicators = false;
ComponentShaderBase* Transform::transformShader = nullptr;
MeshInterface* Transform::transformIndicator = nullptr;
bool Transform::transformIndicatorPending = true;

Transform::Transform() {
	transform = this;
	buildTransformIndicator();
}

void Transform::buildTransformIndicator() {
	// Without the engine's window there is no GL context to build in (tests of the scene graph,
	// objects made before start-up or after shut-down); the first draw of the axes tries again.
	if (!transformIndicatorPending || vesk::window == nullptr || glfwGetCurrentContext() == nullptr) {
		return;
	}
	transformIndicatorPending = false;

	transformShader = new ComponentShaderBase(true);
	transformShader->components.push_back(new ShaderComponentMVP(transformShader));
	transformShader->components.push_back(new ShaderComponentTexture(transformShader, -1.f));
	transformShader->compileShader();
	transformShader->load();
	transformShader->incrementReferenceCount();
	transformShader->name = "Transform Indicator Shader";

	transformIndicator = new MeshInterface(GL_LINES);
	const glm::vec3 axes[] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};
	for (const glm::vec3& axis : axes) {
		// The axis doubles as its colour: red x, green y, blue z.
		for (const glm::vec3& end : {glm::vec3(0.f), axis}) {
			transformIndicator->pushVertex(
			    Vertex(end.x, end.y, end.z, axis.x, axis.y, axis.z, 1.f, 0.f, 0.f, 0.f, 0.f, 0.f));
		}
	}
	transformIndicator->dirty = true;
	transformIndicator->configureDefaultVertexAttributes(transformShader);
	transformIndicator->incrementReferenceCount();
	transformIndicator->name = "Transform Indicator";
}

void Transform::releaseTransformIndicator() {
	if (transformShader != nullptr) {
		transformShader->release();
		transformShader = nullptr;
	}
	if (transformIndicator != nullptr) {
		transformIndicator->release();
		transformIndicator = nullptr;
	}
	transformIndicatorPending = true;
}

Transform::~Transform() {
	for (size_t i = children.size(); i-- > 0;) {
		NodeChild* c = children[i];
		if (c->resource != nullptr) {
			// A shared child outlives this transform when others hold it: it must not keep
			// pointing back here.
			c->removeParent(this);
			c->resource->release();
			continue;
		}
		// A deleted child must not stay listed under its other parents.
		std::vector<Transform*> others = c->parents;
		for (Transform* other : others) {
			if (other != this) {
				while (other->removeChild(c) != -1) {
				}
			}
		}
		delete static_cast<Node*>(c);
	}
	children.clear();
}

bool Transform::canAdopt(NodeChild* child) {
	Transform* moved = child->transform;
	if (moved == nullptr) {
		if (auto* entity = dynamic_cast<Entity*>(child)) {
			moved = entity->childTransform;
		}
	}
	if (moved == nullptr) {
		return true;
	}
	if (moved == this || hasAncestor(moved)) {
		Log::error("Cannot parent a node to one of it's ancestors");
		return false;
	}
	for (Transform* parent : moved->parents) {
		if (parent != this) {
			Log::error("Transform should never have more than one parent");
			return false;
		}
	}
	return true;
}

Transform* Transform::placeChild(NodeChild* child, int index, bool underNewTransform) {
	if (child == nullptr || !canAdopt(child)) {
		return nullptr;
	}
	// The index counts from the end before the child leaves its old place, and is clamped after.
	if (index < 0) {
		index += static_cast<int>(children.size());
	}
	removeChild(child);
	index = std::clamp(index, 0, static_cast<int>(children.size()));

	NodeChild* placed = child;
	Transform* wrapper = nullptr;
	if (underNewTransform) {
		wrapper = new Transform();
		wrapper->addChild(child, false);
		placed = wrapper;
	}
	children.insert(children.begin() + index, placed);
	placed->addParent(this);
	return wrapper;
}

Transform* Transform::addChild(NodeChild* child, bool underNewTransform) {
	return placeChild(child, static_cast<int>(children.size()) + 1, underNewTransform);
}

Transform* Transform::insertChild(NodeChild* child, int index, bool underNewTransform) {
	return placeChild(child, index, underNewTransform);
}

void Transform::removeChildAtIndex(int index) {
	if (index < 0 || index >= static_cast<int>(children.size())) {
		Log::warn("Transform has no child at index " + std::to_string(index) + " to remove");
		return;
	}
	NodeChild* c = children[index];
	children.erase(children.begin() + index);
	c->removeParent(this);
}

int Transform::removeChild(NodeChild* child) {
	auto it = std::find(children.rbegin(), children.rend(), child);
	if (it == children.rend()) {
		return -1;
	}
	auto erased = std::next(it).base();
	int index = static_cast<int>(erased - children.begin());
	children.erase(erased);
	child->removeParent(this);
	return index;
}

bool Transform::hasChild(NodeChild* node) {
	return node != nullptr && std::find(children.begin(), children.end(), node) != children.end();
}

bool Transform::hasDescendant(NodeChild* node) {
	if (node == nullptr) {
		return false;
	}
	for (NodeChild* c : children) {
		if (c == node || (c->transform != nullptr && c->transform->hasDescendant(node))) {
			return true;
		}
	}
	return false;
}

void Transform::markChanged() {
	isIdentity = false;
	makeCumulativeModelMatrixDirty();
}

Transform* Transform::translate(float x, float y, float z, bool relative) {
	return translate(glm::vec3(x, y, z), relative);
}

Transform* Transform::translate(const glm::vec3& v, bool relative) {
	translationVector = relative ? translationVector + v : v;
	translationDirty = modelDirty = true;
	markChanged();
	return this;
}

void Transform::scale(float x, float y, float z) {
	scaleVector = glm::vec3(x, y, z);
	scaleDirty = orientationScaleDirty = modelDirty = true;
	markChanged();
}

void Transform::scale(float s) { scale(s, s, s); }

void Transform::setOrientation(glm::quat q) {
	orientation = q;
	orientationDirty = orientationScaleDirty = modelDirty = true;
	markChanged();
}

namespace {
// glm's slerp with the interpolation rules the orientation code relies on.
glm::quat slerpShortest(const glm::quat& from, glm::quat to, float a) {
	float cosTheta = glm::dot(from, to);
	if (cosTheta < 0.f) {
		to = -to;
		cosTheta = -cosTheta;
	}
	if (cosTheta > 1.f - FLT_EPSILON) {
		return glm::quat(glm::mix(from.w, to.w, a), glm::mix(from.x, to.x, a), glm::mix(from.y, to.y, a),
		                 glm::mix(from.z, to.z, a));
	}
	float angle = std::acos(cosTheta);
	return (std::sin((1.f - a) * angle) * from + std::sin(a * angle) * to) / std::sin(angle);
}
} // namespace

void Transform::lookAt(glm::vec3 target, glm::vec3 up, float interpolation) {
	glm::vec3 p = translationVector;
	if (!parents.empty()) {
		p = glm::vec3(parents.front()->getCumulativeModelMatrix() * glm::vec4(translationVector, 1.f));
	}
	glm::vec3 direction = p - target;
	if (glm::length(direction) < 1e-6f) {
		// No direction to look along: keep the orientation rather than make a NaN one.
		return;
	}
	if (glm::length(glm::cross(glm::normalize(direction), up)) < 1e-6f) {
		// Looking along the up vector: any other axis is as good an up, and keeps the result finite.
		glm::vec3 d = glm::abs(glm::normalize(direction));
		up = d.x < d.y && d.x < d.z ? glm::vec3(1.f, 0.f, 0.f) : d.y < d.z ? glm::vec3(0.f, 1.f, 0.f)
		                                                                  : glm::vec3(0.f, 0.f, 1.f);
	}
	glm::mat4 v = glm::lookAt(target, p, up);
	glm::quat q = glm::quat_cast(glm::mat3(v));
	orientation = slerpShortest(orientation, q, interpolation);
	orientationDirty = orientationScaleDirty = modelDirty = true;
	markChanged();
}

glm::mat4 Transform::getModelMatrix() {
	if (translationDirty) {
		translationMatrix = glm::translate(glm::mat4(1.f), translationVector);
		translationDirty = false;
	}
	if (scaleDirty) {
		scaleMatrix = glm::scale(glm::mat4(1.f), scaleVector);
		scaleDirty = false;
	}
	if (orientationDirty) {
		orientationMatrix = glm::mat4_cast(orientation);
		orientationDirty = false;
	}
	if (orientationScaleDirty) {
		orientationScaleMatrix = orientationMatrix * scaleMatrix;
		orientationScaleDirty = false;
	}
	if (modelDirty) {
		modelMatrix = translationMatrix * orientationScaleMatrix;
		modelDirty = false;
	}
	return modelMatrix;
}

glm::mat4 Transform::getCumulativeModelMatrix() {
	// A root caches its cumulative matrix (its model matrix) too, so that every cached matrix has
	// a clean chain above it and a root's change reaches the whole tree through the dirty flags.
	if (cumulativeModelMatrixDirty) {
		cumulativeModelMatrix =
		    parents.empty() ? getModelMatrix() : parents.front()->getCumulativeModelMatrix() * getModelMatrix();
		cumulativeModelMatrixDirty = false;
	}
	return cumulativeModelMatrix;
}

void Transform::addParent(Transform* parent) {
	if (!parents.empty()) {
		Log::error("Transform should never have more than one parent");
		return;
	}
	NodeChild::addParent(parent);
}

void Transform::makeCumulativeModelMatrixDirty() {
	if (cumulativeModelMatrixDirty) {
		return;
	}
	cumulativeModelMatrixDirty = true;
	for (NodeChild* c : children) {
		c->makeCumulativeModelMatrixDirty();
	}
}

void Transform::printHierarchy(unsigned depth, bool last, std::vector<unsigned>& continuing) {
	printOwnLine(depth, last, continuing);
	if (!last) {
		continuing.push_back(depth);
	}
	for (size_t i = 0; i < children.size(); ++i) {
		children[i]->printHierarchy(depth + 1, i + 1 == children.size(), continuing);
	}
	if (!last) {
		continuing.pop_back();
	}
}

void Transform::load() {
	for (size_t i = 0; i < children.size(); ++i) {
		if (children[i]->loadable != nullptr) {
			children[i]->loadable->load();
		}
	}
	NodeLoadable::load();
}

void Transform::unload() {
	for (size_t i = 0; i < children.size(); ++i) {
		if (children[i]->loadable != nullptr) {
			children[i]->loadable->unload();
		}
	}
	NodeLoadable::unload();
}

namespace {

// Hints the memory a child's render reads first. A child is held by its NodeChild part, which lies
// with the other interface parts at the end of the object, after the object's own fields: the
// range reaches back over as much as a Transform's and forward over the parts.
[[gnu::always_inline]] inline void prefetchChild(const NodeChild* child) {
	constexpr std::ptrdiff_t interfaceParts = 4 * Prefetch::cacheLine;
	Prefetch::range(child, -static_cast<std::ptrdiff_t>(sizeof(Transform)), interfaceParts);
}

// While child i draws, what the following children's draws read first is fetched two steps
// ahead: the child after next, and the first child of the next one, which that child's own memory
// (fetched while the previous child drew) tells where to find.
[[gnu::always_inline]] inline void prefetchChildrenAfter(const std::vector<NodeChild*>& children, size_t i) {
	if (i == 0 && children.size() > 1) {
		prefetchChild(children[1]);
	}
	if (i + 2 < children.size()) {
		prefetchChild(children[i + 2]);
	}
	if (i + 1 < children.size()) {
		const Transform* next = children[i + 1]->transform;
		if (next != nullptr && !next->children.empty()) {
			prefetchChild(next->children.front());
		}
	}
}

} // namespace

void Transform::render(MatrixStack* stack, RenderOptions* options) {
	if (!visible) {
		return;
	}
	stack->pushMatrix();
	if (!isIdentity) {
		stack->applyMatrix(getModelMatrix());
	}
	for (size_t i = 0; i < children.size(); ++i) {
		prefetchChildrenAfter(children, i);
		if (children[i]->renderable != nullptr) {
			children[i]->renderable->render(stack, options);
		}
	}
	if (drawTransformIndicators) {
		renderTransformIndicator(stack, options);
	}
	stack->popMatrix();
}

void Transform::renderTransformIndicator(MatrixStack* stack, RenderOptions* options) {
	buildTransformIndicator();
	if (transformIndicator == nullptr) {
		return;
	}
	Shader* previousShader = options->shader;
	options->shader = transformShader;
	GLfloat previousWidth = 1.f;
	glGetFloatv(GL_LINE_WIDTH, &previousWidth);
	glLineWidth(5.f);
	transformIndicator->render(stack, options);
	glLineWidth(previousWidth);
	options->shader = previousShader;
}

void Transform::update(Step* step) {
	for (size_t i = 0; i < children.size(); ++i) {
		if (children[i]->updatable != nullptr) {
			children[i]->updatable->update(step);
		}
	}
}
