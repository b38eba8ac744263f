#pragma once
// UniformRecorder: while alive, replaces GLEW's entry points for uniform look-ups, uniform uploads
// and texture-unit changes with ones that record each call instead of reaching the driver. The
// driver drops uniforms a program does not use (location -1), so reading values back cannot show
// what a component sent, nor in what order; this recording can, and it needs no GL context.
// A looked-up name gets a location of its own (from 100 up), and uploads to it carry the name.

#include <GL/glew.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <map>
#include <string>
#include <vector>

struct UniformMatrixCall {
	GLint location;
	GLsizei count;
	GLboolean transpose;
	glm::mat4 value;
};

// A scalar, vector or sampler-array upload, or a change of the active texture unit.
struct UniformCall {
	// "glUniform1i", "glUniform1f", "glUniform3f", "glUniform4f", "glUniform1iv" or
	// "glActiveTexture".
	std::string function;
	// The looked-up name behind the location; empty when the location was not looked up.
	std::string name;
	GLint location;
	// The uploaded values; for glActiveTexture the unit number (0 for GL_TEXTURE0).
	std::vector<float> values;
};

class UniformRecorder {
public:
	static constexpr GLint firstLocation = 100;

	UniformRecorder()
	    : savedMatrix(__glewUniformMatrix4fv), savedLookup(__glewGetUniformLocation), savedInt(__glewUniform1i),
	      savedFloat(__glewUniform1f), savedVec3(__glewUniform3f), savedVec4(__glewUniform4f),
	      savedIntArray(__glewUniform1iv), savedActiveTexture(__glewActiveTexture) {
		calls().clear();
		uploads().clear();
		lookups().clear();
		locations().clear();
		__glewUniformMatrix4fv = &recordMatrix;
		__glewGetUniformLocation = &lookup;
		__glewUniform1i = &recordInt;
		__glewUniform1f = &recordFloat;
		__glewUniform3f = &recordVec3;
		__glewUniform4f = &recordVec4;
		__glewUniform1iv = &recordIntArray;
		__glewActiveTexture = &recordActiveTexture;
	}
	~UniformRecorder() {
		__glewUniformMatrix4fv = savedMatrix;
		__glewGetUniformLocation = savedLookup;
		__glewUniform1i = savedInt;
		__glewUniform1f = savedFloat;
		__glewUniform3f = savedVec3;
		__glewUniform4f = savedVec4;
		__glewUniform1iv = savedIntArray;
		__glewActiveTexture = savedActiveTexture;
	}
	UniformRecorder(const UniformRecorder&) = delete;
	UniformRecorder& operator=(const UniformRecorder&) = delete;

	// The matrix uploads.
	static std::vector<UniformMatrixCall>& calls() {
		static std::vector<UniformMatrixCall> recorded;
		return recorded;
	}
	// Every other upload and unit change, in call order.
	static std::vector<UniformCall>& uploads() {
		static std::vector<UniformCall> recorded;
		return recorded;
	}
	// The names looked up, in call order.
	static std::vector<std::string>& lookups() {
		static std::vector<std::string> recorded;
		return recorded;
	}
	// The location each name looked up so far was given.
	static std::map<std::string, GLint>& locations() {
		static std::map<std::string, GLint> given;
		return given;
	}
	static void clear() {
		calls().clear();
		uploads().clear();
		lookups().clear();
	}

private:
	PFNGLUNIFORMMATRIX4FVPROC savedMatrix;
	PFNGLGETUNIFORMLOCATIONPROC savedLookup;
	PFNGLUNIFORM1IPROC savedInt;
	PFNGLUNIFORM1FPROC savedFloat;
	PFNGLUNIFORM3FPROC savedVec3;
	PFNGLUNIFORM4FPROC savedVec4;
	PFNGLUNIFORM1IVPROC savedIntArray;
	PFNGLACTIVETEXTUREPROC savedActiveTexture;

	static std::string nameAt(GLint location) {
		for (const auto& entry : locations()) {
			if (entry.second == location) {
				return entry.first;
			}
		}
		return "";
	}
	static void record(const char* function, GLint location, std::vector<float> values) {
		uploads().push_back({function, nameAt(location), location, std::move(values)});
	}

	static void GLAPIENTRY recordMatrix(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
		calls().push_back({location, count, transpose, glm::make_mat4(value)});
	}
	static GLint GLAPIENTRY lookup(GLuint, const GLchar* name) {
		lookups().push_back(name);
		auto found = locations().find(name);
		if (found != locations().end()) {
			return found->second;
		}
		const GLint location = firstLocation + static_cast<GLint>(locations().size());
		locations()[name] = location;
		return location;
	}
	static void GLAPIENTRY recordInt(GLint location, GLint v) { record("glUniform1i", location, {float(v)}); }
	static void GLAPIENTRY recordFloat(GLint location, GLfloat v) { record("glUniform1f", location, {v}); }
	static void GLAPIENTRY recordVec3(GLint location, GLfloat x, GLfloat y, GLfloat z) {
		record("glUniform3f", location, {x, y, z});
	}
	static void GLAPIENTRY recordVec4(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
		record("glUniform4f", location, {x, y, z, w});
	}
	static void GLAPIENTRY recordIntArray(GLint location, GLsizei count, const GLint* v) {
		record("glUniform1iv", location, std::vector<float>(v, v + count));
	}
	static void GLAPIENTRY recordActiveTexture(GLenum unit) {
		record("glActiveTexture", -1, {float(unit - GL_TEXTURE0)});
	}
};
