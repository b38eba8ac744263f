/*
 * Draws a Bullet world's debug view through OpenGL immediate mode with a shader built once in the
 * constructor and released in the destructor. render binds that shader and asks the world to draw
 * itself, and Bullet then calls back drawLine, drawSphere, drawTriangle and drawContactPoint
 * during debugDrawWorld. Each callback sets colour and normal through setColour and setNormal,
 * which prefer the shader's generic attributes when they exist. The debug mode is stored here and
 * read back by Bullet to decide what it draws.
 */
#include "physics/BulletDebugDrawer.h"

#include "core/RenderOptions.h"
#include "render/GLStateRecord.h"
#include "shader/ComponentShaderBase.h"
#include "shader/ShaderComponentMVP.h"
#include "shader/ShaderComponentTexture.h"

#include <GL/glew.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>

// The components are added before compileShader, so the compiled program contains both; the
// reference taken here is the one the destructor releases.
BulletDebugDrawer::BulletDebugDrawer(btDiscreteDynamicsWorld* world)
    : world(world), shader(new ComponentShaderBase(true)) {
	shader->components.push_back(new ShaderComponentMVP(shader));
	shader->components.push_back(new ShaderComponentTexture(shader, -1.f));
	shader->compileShader();
	shader->load();
	shader->incrementReferenceCount();
	shader->name = "Bullet Debug Drawer shader";
}

BulletDebugDrawer::~BulletDebugDrawer() {
	// Drops the constructor's reference rather than deleting, since the shader is reference
	// counted.
	shader->release();
	shader = nullptr;
}

void BulletDebugDrawer::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	// The current line width is saved and restored at the end, so the 2.5-pixel width does not
	// leak into later draws.
	GLfloat previousWidth = 1.f;
	glGetFloatv(GL_LINE_WIDTH, &previousWidth);
	glLineWidth(2.5f);
	// The depth test is switched back on at the end only if it was on here; a test that was off
	// stays off.
	const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
	glDisable(GL_DEPTH_TEST);

	// Recording the shader and program in the render options makes later code in the same pass see
	// this program as the one bound.
	renderOptions->shader = shader;
	renderOptions->boundProgram = static_cast<unsigned>(shader->programId);
	GLStateRecord::useProgram(static_cast<GLuint>(shader->programId));
	// Runs after the program is bound, so it acts on this program.
	shader->clean(matrixStack, renderOptions, this);
	// Bullet calls the drawing methods below from inside this call, all while this shader is
	// bound.
	world->debugDrawWorld();

	if (depthTest == GL_TRUE) {
		glEnable(GL_DEPTH_TEST);
	}
	glLineWidth(previousWidth);
}

// The shader is loaded before the entity's own load, and unloaded before the entity's unload.
void BulletDebugDrawer::load() {
	shader->load();
	Entity::load();
}

void BulletDebugDrawer::unload() {
	shader->unload();
	Entity::unload();
}

void BulletDebugDrawer::setColour(const btVector3& colour, btScalar alpha) {
	// A negative location means the shader has no colour attribute, so the fixed-function colour
	// is set instead.
	if (shader->aVertexColor >= 0) {
		glVertexAttrib4f(static_cast<GLuint>(shader->aVertexColor), colour.x(), colour.y(), colour.z(), alpha);
	} else {
		glColor4f(colour.x(), colour.y(), colour.z(), alpha);
	}
}

void BulletDebugDrawer::setNormal(const btVector3& normal) {
	// The fixed-function normal is always set; the shader's normal attribute only when the shader
	// has one.
	glNormal3f(normal.x(), normal.y(), normal.z());
	if (shader->aVertexNormals >= 0) {
		glVertexAttrib3f(static_cast<GLuint>(shader->aVertexNormals), normal.x(), normal.y(), normal.z());
	}
}

void BulletDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                                 const btVector3& toColor) {
	glBegin(GL_LINES);
	// Colours are set before each vertex, so GL blends from fromColor to toColor along the line.
	setColour(fromColor);
	glVertex3f(from.x(), from.y(), from.z());
	setColour(toColor);
	glVertex3f(to.x(), to.y(), to.z());
	glEnd();
}

void BulletDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
	drawLine(from, to, color, color);
}

// Each of the bands + 1 passes draws one quad strip between latitudes lat0 and lat1; lat1 climbs
// from -pi/2 to pi/2 in steps of pi/5 (bands = 5). Each strip takes steps + 1 longitudes and emits
// two vertices per longitude, the lower ring then the upper one.
void BulletDebugDrawer::drawSphere(const btVector3& p, btScalar radius, const btVector3& color) {
	const float pi = static_cast<float>(M_PI);
	const int bands = 5;
	const int steps = 5;
	setColour(color);
	for (int i = 0; i <= bands; ++i) {
		const float lat0 = pi * (static_cast<float>(i - 1) / bands - 0.5f);
		const float lat1 = pi * (static_cast<float>(i) / bands - 0.5f);
		const float z0 = radius * std::sin(lat0);
		const float r0 = radius * std::cos(lat0);
		const float z1 = radius * std::sin(lat1);
		const float r1 = radius * std::cos(lat1);
		glBegin(GL_QUAD_STRIP);
		for (int j = 0; j <= steps; ++j) {
			const float lng = 2.f * pi * static_cast<float>(j - 1) / steps;
			const float x = std::cos(lng);
			const float y = std::sin(lng);
			for (const btVector3& offset : {btVector3(x * r0, y * r0, z0), btVector3(x * r1, y * r1, z1)}) {
				// The offset from the centre serves as the normal; it has length radius and is not
				// normalised.
				setNormal(offset);
				const btVector3 vertex = p + offset;
				glVertex3f(vertex.x(), vertex.y(), vertex.z());
			}
		}
		glEnd();
	}
}

void BulletDebugDrawer::drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& color,
                                     btScalar alpha) {
	// The face normal is the normalised cross product: for a = (0,0,0), b = (1,0,0), c = (0,1,0)
	// the cross is (0,0,1) with length 1, giving (0,0,1).
	const btVector3 cross = (b - a).cross(c - a);
	const btScalar length = cross.length();
	glBegin(GL_TRIANGLES);
	// Colour and normal are set once, before the vertices, so all three share them.
	setColour(color, alpha);
	setNormal(length > 0.f ? cross / length : btVector3(0.f, 0.f, 0.f));
	glVertex3f(a.x(), a.y(), a.z());
	glVertex3f(b.x(), b.y(), b.z());
	glVertex3f(c.x(), c.y(), c.z());
	glEnd();
}

void BulletDebugDrawer::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar, int,
                                         const btVector3& color) {
	// The line's length is the length of normalOnB.
	drawLine(pointOnB, pointOnB + normalOnB, color);
}

void BulletDebugDrawer::reportErrorWarning(const char* text) {
	// Each message is followed by a newline.
	std::printf("%s\n", text);
}

void BulletDebugDrawer::draw3dText(const btVector3& location, const char*) {
	glRasterPos3f(location.x(), location.y(), location.z());
}

void BulletDebugDrawer::setDebugMode(int mode) {
	debugMode = mode;
}

int BulletDebugDrawer::getDebugMode() const {
	return debugMode;
}
