#pragma once
// BulletDebugDrawer: draws a Bullet world's debug geometry (collider outlines, normals, contact
// points) as a renderable entity of the scene graph. Rendering asks Bullet to draw the world,
// and Bullet calls back the drawing operations below, which draw with OpenGL's immediate mode
// through the drawer's own composed shader (matrices and texture, so vertex colours show as they
// are). Immediate mode feeds a GLSL program only through generic attributes: positions reach it
// at location 0 and colours through the shader's colour attribute, and every shape is drawn at
// its world coordinates, since the fixed-function matrix stack does not reach the program.
// The debug mode takes Bullet's bits; 0 draws nothing.
// Depends on core (Entity, render records), shader/ComponentShaderBase and its matrix and
// texture components, OpenGL's compatibility profile and Bullet.

#include "core/Entity.h"

#include <LinearMath/btIDebugDraw.h>

class ComponentShaderBase;
class btDiscreteDynamicsWorld;

class BulletDebugDrawer : public btIDebugDraw, public Entity {
public:
	int debugMode = 0;
	// Not owned.
	btDiscreteDynamicsWorld* world;
	// Counted once by the drawer; "Bullet Debug Drawer shader".
	ComponentShaderBase* shader;

	// Builds and loads the shader, so a GL context must be current. The owner registers the
	// drawer with the world's setDebugDrawer.
	explicit BulletDebugDrawer(btDiscreteDynamicsWorld* world);
	~BulletDebugDrawer() override;

	// Binds the shader and lets Bullet draw the world, with 2.5-pixel lines and no depth test;
	// the line width and the depth test are put back afterwards. The render options' shader stays
	// the drawer's.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

	using btIDebugDraw::drawLine;
	using btIDebugDraw::drawSphere;
	using btIDebugDraw::drawTriangle;
	void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
	              const btVector3& toColor) override;
	void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
	// Six bands of six steps around p.
	void drawSphere(const btVector3& p, btScalar radius, const btVector3& color) override;
	// A triangle without area has no direction: it is drawn with a zero normal.
	void drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& color,
	                  btScalar alpha) override;
	// A line from the point along the normal; distance and lifetime are not shown.
	void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance, int lifeTime,
	                      const btVector3& color) override;
	// Bullet's warnings go to the standard output, one a line.
	void reportErrorWarning(const char* text) override;
	// Only sets the raster position: no text is drawn.
	void draw3dText(const btVector3& location, const char* text) override;
	void setDebugMode(int mode) override;
	int getDebugMode() const override;

	BulletDebugDrawer(const BulletDebugDrawer&) = delete;
	BulletDebugDrawer& operator=(const BulletDebugDrawer&) = delete;

private:
	// The colour and normal of the vertices that follow, through the shader's attributes.
	void setColour(const btVector3& colour, btScalar alpha = 1.f);
	void setNormal(const btVector3& normal);
};
