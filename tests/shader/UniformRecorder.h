#pragma once
// UniformRecorder: while alive, replaces GLEW's entry point for glUniformMatrix4fv with one that
// records each call instead of reaching the driver. The driver drops uniforms a program does not
// use (location -1), so reading values back cannot show what a component sent, nor in what
// order; this recording can, and it needs no GL context.

#include <GL/glew.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <vector>

struct UniformMatrixCall {
	GLint location;
	GLsizei count;
	GLboolean transpose;
	glm::mat4 value;
};

class UniformRecorder {
public:
	UniformRecorder() : saved(__glewUniformMatrix4fv) {
		calls().clear();
		__glewUniformMatrix4fv = &recordMatrix;
	}
	~UniformRecorder() { __glewUniformMatrix4fv = saved; }
	UniformRecorder(const UniformRecorder&) = delete;
	UniformRecorder& operator=(const UniformRecorder&) = delete;

	static std::vector<UniformMatrixCall>& calls() {
		static std::vector<UniformMatrixCall> recorded;
		return recorded;
	}

private:
	PFNGLUNIFORMMATRIX4FVPROC saved;

	static void GLAPIENTRY recordMatrix(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
		calls().push_back({location, count, transpose, glm::make_mat4(value)});
	}
};
