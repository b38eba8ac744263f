#pragma once
// GLStateRecord: what the engine itself has set of a few pieces of GL state while a frame is
// drawn (the current program, the bound vertex array, the active texture unit and the 2D texture
// on each of the first units), so that a draw can skip a call that would set what is already set.
//
// The record is trusted only inside a pass: Game::draw begins one and ends it, and a pass starts
// knowing nothing. GL calls made between frames (by tests, tools or a game's own code) therefore
// never leave it stale; outside a pass every call is made and nothing is recorded. Inside a pass
// every engine call that changes one of these states goes through here or reports it; code that
// calls GL directly in the middle of a pass must call forget() afterwards.
//
// Records that other objects keep about themselves follow two counters: epoch() changes whenever
// the record is forgotten (a texture's sampling parameters are recorded against it), and
// contextGeneration() changes whenever a GL context goes or comes (a mesh's knowledge that its GL
// objects exist is recorded against it).
//
// What a frame leaves out with it: making current the program already current; asking GL which
// vertex array is bound; a mesh's check that the objects it made in this context still exist;
// making active the unit already active and binding a texture already bound there; setting on the
// mesh's texture the sampling parameters already set on it this frame. The shader components keep
// records of their own program's uniforms: the sampler units already given, the matrices and the
// texture count last sent, the lights already uploaded this frame. Depends on GLEW.

#include <GL/glew.h>

class GLStateRecord {
public:
	// Texture units whose bindings are recorded; bindings on later units are always made.
	static constexpr int recordedUnits = 16;

	// Begins a pass: forgets everything and trusts the record until the matching endPass. Passes
	// may nest; the record is trusted while any is open.
	static void beginPass();
	static void endPass();
	static bool inPass();
	// A pass for the lifetime of a scope, ended also when an exception leaves it.
	class Pass {
	public:
		Pass() { beginPass(); }
		~Pass() { endPass(); }
		Pass(const Pass&) = delete;
		Pass& operator=(const Pass&) = delete;
	};
	// Everything becomes unknown: call after changing any of the recorded states behind the
	// record's back during a pass.
	static void forget();
	// Sampling parameters were set on some texture without the texture's own record knowing.
	static void forgetSampling();
	static unsigned epoch();

	// The current context is about to go, or a new one has become current: no GL object made
	// before exists in it. Forgets everything too.
	static void newContext();
	static unsigned contextGeneration();

	// glUseProgram, skipped when the program is recorded as current.
	static void useProgram(GLuint program);
	// The program is deleted: it may no longer be taken for the current one.
	static void programDeleted(GLuint program);

	// The bound vertex array as recorded; asked of GL when the record does not know it.
	static GLuint vertexArray();
	// glBindVertexArray, skipped when the vertex array is recorded as bound.
	static void bindVertexArray(GLuint vertexArray);
	// Deleting a bound vertex array binds 0.
	static void vertexArrayDeleted(GLuint vertexArray);

	// glActiveTexture(GL_TEXTURE0 + unit), skipped when the unit is recorded as active.
	static void activeTexture(int unit);
	// glBindTexture(GL_TEXTURE_2D, texture) on the active unit, skipped when recorded as bound.
	static void bindTexture2D(GLuint texture);
	// The texture bound on the unit: nothing when recorded as bound there, else the unit is made
	// active and the texture bound.
	static void bindTexture2D(int unit, GLuint texture);
	// The 2D texture bound on the active unit, when the record knows it.
	static bool boundTexture2D(GLuint& texture);
	// Deleting a texture unbinds it from every unit.
	static void textureDeleted(GLuint texture);

private:
	static int passDepth;
	static unsigned epochCounter;
	static unsigned generation;
	static bool programKnown;
	static GLuint program;
	static bool vertexArrayKnown;
	static GLuint boundVertexArray;
	// -1: the active unit is not known.
	static int active;
	static bool textureKnown[recordedUnits];
	static GLuint textures[recordedUnits];
};
