#pragma once
// NodeUI: the box of the retained user interface. A rectangle measured in pixels of its UI layer,
// with margins, paddings, a width and a height (each a UIUnit: pixels, a ratio of another unit, or
// automatic from the contents), a tinted or textured background quad, UI children stacked inside
// its content area, and mouse events. A mouse-enabled box keeps a static Bullet collider shaped
// like its background, against which its layer casts the mouse ray.
//
// Node tree: childTransform -> marginTransform -> [wrapper -> background, paddingTransform ->
// contents -> one wrapper per UI child]. The y axis points up; the background spans (0, 0) to
// (1, 1) scaled to the padded size, and the content area starts at the inner corner of the padding.
//
// Timing of mouse events: the layer's ray test at the end of tick N sets mouseOverThisFrame; the
// box's update in tick N+1 turns it and that tick's buttons into "mousein", "mousedown",
// "mouseup", "click", "mouseout" or "mousewheel" (float "delta") on its eventManager; listeners
// run at the start of the box's update in tick N+2.
//
// Every box draws its background with one shared composed shader whose tint and alpha are set to
// the box's colour just before it draws; the shader and the collider's source mesh are built by
// the first box and released by the engine's shut-down (releaseShared).
// Depends on core (Entity, Transform, events, Mouse), render (Plane, MeshEntity, cameras,
// framebuffers, FBOTexture), shader (composed shader and its components), physics/NodeBulletBody
// and ui/UIUnit.

#include "physics/NodeBulletBody.h"
#include "ui/UIUnit.h"

#include <functional>

class FBOTexture;
class MeshEntity;
class MeshInterface;
class Mouse;
class OrthographicCamera;
class Plane;
class Shader;
class ShaderComponentAlpha;
class ShaderComponentTint;
class StandardFrameBuffer;
class Transform;

namespace vesk {
class EventManager;
}

class NodeUI : public NodeBulletBody {
public:
	// The shared background shader ("NodeUI background shader", counted once by this static). It is
	// the very pointer every Plane reads when it is built (Plane::backgroundShader), so that the
	// render layer needs nothing from the UI.
	static Shader*& backgroundShader;
	// Its tint and alpha components, owned by the shader.
	static ShaderComponentTint* backgroundTint;
	static ShaderComponentAlpha* backgroundAlpha;
	// Six points that every collider update rewrites; never drawn, so it holds no GL objects
	// ("NodeUI collider mesh").
	static MeshInterface* colliderMesh;

	// Releases the shared shader and collider mesh and clears the statics, so that the first box
	// after a new start-up builds them again. The GL context must still be current.
	static void releaseShared();

	// Owned.
	vesk::EventManager* eventManager;
	bool mouseEnabled;
	UIUnit marginLeft;
	UIUnit marginRight;
	UIUnit marginBottom;
	UIUnit marginTop;
	UIUnit paddingLeft;
	UIUnit paddingRight;
	UIUnit paddingBottom;
	UIUnit paddingTop;
	// The process-wide mouse.
	Mouse* mouse;
	bool isHovered = false;
	bool isDown = false;
	// Holds one wrapper Transform per UI child; owned through the node tree.
	Transform* contents;
	// The content area.
	UIUnit width;
	UIUnit height;
	// Background colour minus 1 per channel: 0 leaves the drawn colour unchanged.
	float bgRed = 0.f;
	float bgGreen = 0.f;
	float bgBlue = 0.f;
	float bgAlpha = 1.f;
	// The UI parent; not owned.
	NodeUI* parent = nullptr;
	// Size 1, pivot (-0.5, -0.5, 0): spans (0, 0) to (1, 1). Owned through the node tree.
	Plane* background;
	// Render-to-texture objects, made on first use; each freed on its own.
	OrthographicCamera* textureCamera = nullptr;
	StandardFrameBuffer* textureFrameBuffer = nullptr;
	// Counted once, by the textured plane's mesh.
	FBOTexture* renderedTexture = nullptr;
	MeshEntity* texturedPlane = nullptr;
	// 1: sizes given to the node include its margins and paddings; anything else: they do not.
	int boxSizing = 1;
	// Set by the layer's hit test, read and cleared by the next update.
	bool mouseOverThisFrame = false;
	Transform* marginTransform;
	Transform* paddingTransform;
	float textureAlpha = 1.f;
	// The rendered texture must be drawn again.
	bool updateRenderFrame = false;
	// autoResize must run at the next update.
	bool layoutDirty = true;
	// 0 draws directly, 1 through the rendered texture.
	int renderMode = 0;

	// Needs a current GL context (the background and, for the first box, the shared shader).
	NodeUI(BulletWorld* world, bool mouseEnabled);
	~NodeUI() override;

	NodeUI(const NodeUI&) = delete;
	NodeUI& operator=(const NodeUI&) = delete;

	// Mouse state changes, each queuing its event.
	virtual void down();
	// "click" first while hovered and down, then "mouseup".
	virtual void up();
	virtual void click();
	virtual void in();
	virtual void out();

	// Re-measures the sizes, scales the background to the padded size and places the layers.
	virtual void autoResize();
	// x < 0: automatic (nothing else changes); x <= 2^-23: 0 pixels; x <= 1.00001: a ratio of the
	// nearest ancestor whose width (height for bottom and top) is not automatic, or of the topmost
	// one; otherwise x pixels. A ratio needs a UI parent: without one it is taken as pixels, with a
	// warning.
	virtual void setPaddingLeft(float x);
	virtual void setPaddingRight(float x);
	virtual void setPaddingTop(float x);
	virtual void setPaddingBottom(float x);
	virtual void setPadding(float left, float right, float bottom, float top);
	virtual void setPadding(float horizontal, float vertical);
	virtual void setPadding(float all);
	// Ratio of target's width or height; measured at once.
	virtual void setRationalWidth(float ratio, NodeUI* target);
	virtual void setRationalHeight(float ratio, NodeUI* target);
	// With boxSizing 1, px includes the horizontal (vertical) margins and paddings. The children
	// are re-measured; the node's own ratio margins and paddings are not.
	virtual void setPixelWidth(float px);
	virtual void setPixelHeight(float px);
	// The size of the contents, kept up to date by every updateWidth (updateHeight).
	virtual void setAutoresizeWidth();
	virtual void setAutoresizeHeight();
	// Width as a ratio of the node's own height, and the other way round.
	virtual void setSquareWidth(float ratio);
	virtual void setSquareHeight(float ratio);
	// Re-measures the ratio and automatic horizontal (vertical) units, then the children's.
	virtual void updateWidth();
	virtual void updateHeight();

	// Background colour in 0..1 per channel and its opacity.
	virtual void setBackgroundColour(float r, float g, float b, float a);
	// Draws the node into its own texture (margins included) and returns it; a box smaller than a
	// pixel draws nothing and returns the current texture, or null.
	virtual FBOTexture* renderFrame(RenderOptions* renderOptions);
	// The entity that shows the rendered texture, made on first use.
	virtual MeshEntity* getTexturedPlane();

	// The content area, plus the paddings and the margins when asked.
	virtual float getWidth(bool includePadding, bool includeMargin);
	virtual float getWidth();
	virtual float getHeight(bool includePadding, bool includeMargin);
	virtual float getHeight();

	// Puts child into contents under a new wrapper, which is returned; invalidates this node's
	// layout first when asked.
	virtual Transform* addChild(NodeUI* child, bool invalidateLayout = true);
	// Takes child and its wrapper out of contents and deletes the wrapper (not the child). The
	// wrapper's former index, or -1 when child was not a child of this node.
	virtual int removeChild(NodeUI* child, bool invalidateLayout = true);
	// f on every UI descendant, each after its own descendants, then on this node when asked.
	virtual void doRecursivelyOnUIChildren(const std::function<void(NodeUI*)>& f, bool includeSelf);

	// The largest width (height) of a UI child, margins and paddings included; 0 without children.
	virtual float getContentsWidth();
	virtual float getContentsHeight();

	// Places the margin and padding layers.
	virtual void repositionChildren();

	// This node and every UI descendant re-run their layout at their next update.
	void invalidateLayout();
	// Rebuilds the collider from the background's current place and size.
	void updateCollider();
	// True when this node or a visible descendant must be drawn again; a node that finds a dirty
	// descendant marks itself too.
	bool isRenderFrameDirty();

	// Events, layout, collider and mouse events, then the node's whole subtree.
	void update(Step* step) override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void setVisible(bool visible) override;
	void load() override;
	void unload() override;
	// Moves the node's wrapper (its first parent), by v or to v; the body stays where it is.
	void translatePhysical(glm::vec3 v, bool relative) override;

	// The UI node that a child of contents wraps, or null when it wraps none.
	static NodeUI* uiChildOf(NodeChild* wrapper);

protected:
	void renderDirect(MatrixStack* matrixStack, RenderOptions* renderOptions);
	void renderTexture(MatrixStack* matrixStack, RenderOptions* renderOptions);
	// Gives the shared shader's tint and alpha these values and marks them for upload.
	static void setBackgroundTint(float red, float green, float blue, float alpha);

private:
	// The measures along one axis: the width with left and right, or the height with bottom and top.
	struct Axis {
		UIUnit& size;
		UIUnit& marginStart;
		UIUnit& paddingStart;
		UIUnit& paddingEnd;
		UIUnit& marginEnd;
	};
	Axis axis(bool horizontal);
	float paddingsAndMargins(bool horizontal);
	float outerSize(bool horizontal, bool includePadding, bool includeMargin);
	// The largest outer size of a UI child along the axis; 0 without children.
	float largestChild(bool horizontal);
	// updateWidth (updateHeight) of every UI child.
	void updateChildSizes(bool horizontal);
	// The operations above that exist once per axis.
	void setPixelSize(float px, bool horizontal);
	void setAutoresize(bool horizontal);
	void updateSize(bool horizontal);

	// The padding setters' rule, for the unit and the dimension it refers to.
	void setPaddingUnit(UIUnit& unit, float x, bool horizontal);
	// Deletes the render-to-texture objects that exist and clears the four pointers.
	void freeRenderTexture();
	static void buildBackgroundShader();
};
