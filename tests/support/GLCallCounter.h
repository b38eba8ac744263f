#pragma once
// GLCallCounter: while alive, counts the calls of the GL entry points that the engine's draw path
// makes through GLEW (program use, vertex-array binds, texture-unit changes, the object checks and
// uniform uploads) and passes each call on to the driver, so GL state stays real. Tests use it to
// show which calls a draw makes and which it leaves out. Only one may live at a time.

#include <GL/glew.h>

#include <map>
#include <string>

class GLCallCounter {
public:
	GLCallCounter() {
		saved = Saved{__glewUseProgram, __glewBindVertexArray,  __glewActiveTexture, __glewIsVertexArray,
		              __glewIsBuffer,   __glewUniformMatrix4fv, __glewUniform1i,     __glewUniform1iv,
		              __glewUniform1f,  __glewUniform3f};
		counts().clear();
		__glewUseProgram = [](GLuint program) {
			++counts()["glUseProgram"];
			saved.useProgram(program);
		};
		__glewBindVertexArray = [](GLuint array) {
			++counts()["glBindVertexArray"];
			saved.bindVertexArray(array);
		};
		__glewActiveTexture = [](GLenum unit) {
			++counts()["glActiveTexture"];
			saved.activeTexture(unit);
		};
		__glewIsVertexArray = [](GLuint array) {
			++counts()["glIsVertexArray"];
			return saved.isVertexArray(array);
		};
		__glewIsBuffer = [](GLuint buffer) {
			++counts()["glIsBuffer"];
			return saved.isBuffer(buffer);
		};
		__glewUniformMatrix4fv = [](GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
			++counts()["glUniformMatrix4fv"];
			saved.uniformMatrix4fv(location, count, transpose, value);
		};
		__glewUniform1i = [](GLint location, GLint value) {
			++counts()["glUniform1i"];
			saved.uniform1i(location, value);
		};
		__glewUniform1iv = [](GLint location, GLsizei count, const GLint* value) {
			++counts()["glUniform1iv"];
			saved.uniform1iv(location, count, value);
		};
		__glewUniform1f = [](GLint location, GLfloat value) {
			++counts()["glUniform1f"];
			saved.uniform1f(location, value);
		};
		__glewUniform3f = [](GLint location, GLfloat x, GLfloat y, GLfloat z) {
			++counts()["glUniform3f"];
			saved.uniform3f(location, x, y, z);
		};
	}

	~GLCallCounter() {
		__glewUseProgram = saved.useProgram;
		__glewBindVertexArray = saved.bindVertexArray;
		__glewActiveTexture = saved.activeTexture;
		__glewIsVertexArray = saved.isVertexArray;
		__glewIsBuffer = saved.isBuffer;
		__glewUniformMatrix4fv = saved.uniformMatrix4fv;
		__glewUniform1i = saved.uniform1i;
		__glewUniform1iv = saved.uniform1iv;
		__glewUniform1f = saved.uniform1f;
		__glewUniform3f = saved.uniform3f;
	}

	GLCallCounter(const GLCallCounter&) = delete;
	GLCallCounter& operator=(const GLCallCounter&) = delete;

	// The calls of the function (by its GL name) since construction or the last clear.
	int operator[](const std::string& function) const {
		auto entry = counts().find(function);
		return entry == counts().end() ? 0 : entry->second;
	}
	void clear() { counts().clear(); }

private:
	struct Saved {
		PFNGLUSEPROGRAMPROC useProgram;
		PFNGLBINDVERTEXARRAYPROC bindVertexArray;
		PFNGLACTIVETEXTUREPROC activeTexture;
		PFNGLISVERTEXARRAYPROC isVertexArray;
		PFNGLISBUFFERPROC isBuffer;
		PFNGLUNIFORMMATRIX4FVPROC uniformMatrix4fv;
		PFNGLUNIFORM1IPROC uniform1i;
		PFNGLUNIFORM1IVPROC uniform1iv;
		PFNGLUNIFORM1FPROC uniform1f;
		PFNGLUNIFORM3FPROC uniform3f;
	};
	static inline Saved saved{};
	static std::map<std::string, int>& counts() {
		static std::map<std::string, int> calls;
		return calls;
	}
};
