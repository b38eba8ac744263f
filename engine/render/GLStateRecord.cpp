/*
 * All state is static and shared by the process. Each setter compares against the record only
 * inside a pass and otherwise makes the GL call. It writes the new value down only while a pass is
 * open, so after the last pass ends nothing is trusted. The two counters change on forget and on a
 * new context.
 */
#include "render/GLStateRecord.h"

int GLStateRecord::passDepth = 0;
unsigned GLStateRecord::epochCounter = 1;
unsigned GLStateRecord::generation = 1;
bool GLStateRecord::programKnown = false;
GLuint GLStateRecord::program = 0;
bool GLStateRecord::vertexArrayKnown = false;
GLuint GLStateRecord::boundVertexArray = 0;
int GLStateRecord::active = -1;
bool GLStateRecord::textureKnown[GLStateRecord::recordedUnits] = {};
GLuint GLStateRecord::textures[GLStateRecord::recordedUnits] = {};

void GLStateRecord::beginPass() {
	// Forgotten before the depth rises, so a nested pass also starts from nothing.
	forget();
	++passDepth;
}

void GLStateRecord::endPass() {
	// An unmatched endPass keeps the depth at 0 instead of going negative.
	if (passDepth > 0) {
		--passDepth;
	}
	forget();
}

bool GLStateRecord::inPass() {
	return passDepth > 0;
}

void GLStateRecord::forget() {
	programKnown = false;
	vertexArrayKnown = false;
	active = -1;
	for (bool& known : textureKnown) {
		known = false;
	}
	// Moving the epoch invalidates every texture's own record of its sampling parameters, which
	// this class cannot clear itself.
	++epochCounter;
}

void GLStateRecord::forgetSampling() {
	// Only the epoch moves; the program, vertex array and bindings stay known.
	++epochCounter;
}

unsigned GLStateRecord::epoch() {
	return epochCounter;
}

void GLStateRecord::newContext() {
	++generation;
	forget();
}

unsigned GLStateRecord::contextGeneration() {
	return generation;
}

void GLStateRecord::useProgram(GLuint newProgram) {
	if (inPass() && programKnown && program == newProgram) {
		return;
	}
	glUseProgram(newProgram);
	// Outside a pass this stays false, so useProgram(4) made before a pass does not let a later
	// useProgram(4) inside it skip the call.
	programKnown = inPass();
	program = newProgram;
}

void GLStateRecord::programDeleted(GLuint deleted) {
	if (programKnown && program == deleted) {
		programKnown = false;
	}
}

GLuint GLStateRecord::vertexArray() {
	if (inPass() && vertexArrayKnown) {
		return boundVertexArray;
	}
	GLint name = 0;
	// Inside a pass the answer is kept, so later calls skip this GL query.
	glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &name);
	vertexArrayKnown = inPass();
	boundVertexArray = static_cast<GLuint>(name);
	return boundVertexArray;
}

void GLStateRecord::bindVertexArray(GLuint vertexArray) {
	if (inPass() && vertexArrayKnown && boundVertexArray == vertexArray) {
		return;
	}
	glBindVertexArray(vertexArray);
	vertexArrayKnown = inPass();
	boundVertexArray = vertexArray;
}

void GLStateRecord::vertexArrayDeleted(GLuint deleted) {
	if (vertexArrayKnown && boundVertexArray == deleted) {
		vertexArrayKnown = false;
	}
}

void GLStateRecord::activeTexture(int unit) {
	if (inPass() && active == unit) {
		return;
	}
	glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
	// Outside a pass the unit becomes -1, so bindTexture2D records nothing for it.
	active = inPass() ? unit : -1;
}

void GLStateRecord::bindTexture2D(GLuint texture) {
	// Neither -1 nor a unit at or past recordedUnits is used as an index; for unit 20 the bind is
	// made every time.
	const bool unitKnown = active >= 0 && active < recordedUnits;
	if (inPass() && unitKnown && textureKnown[active] && textures[active] == texture) {
		return;
	}
	glBindTexture(GL_TEXTURE_2D, texture);
	// The active unit is unknown only while every unit is (after forget, or outside a pass).
	if (inPass() && unitKnown) {
		textureKnown[active] = true;
		textures[active] = texture;
	}
}

void GLStateRecord::bindTexture2D(int unit, GLuint texture) {
	if (inPass() && unit >= 0 && unit < recordedUnits && textureKnown[unit] && textures[unit] == texture) {
		return;
	}
	// Each step checks the record again, so only the call that changes something reaches GL.
	activeTexture(unit);
	bindTexture2D(texture);
}

bool GLStateRecord::boundTexture2D(GLuint& texture) {
	if (!inPass() || active < 0 || active >= recordedUnits || !textureKnown[active]) {
		return false;
	}
	texture = textures[active];
	return true;
}

void GLStateRecord::textureDeleted(GLuint deleted) {
	// Every unit is checked, since the same texture may be recorded on several.
	for (int unit = 0; unit < recordedUnits; ++unit) {
		if (textureKnown[unit] && textures[unit] == deleted) {
			textureKnown[unit] = false;
		}
	}
}
