/*
 * Holds the GLSL text of each stage and turns it into a GL program on load. The sources are set by
 * the file constructor or by setSource, which marks the shader dirty and not compiled. load
 * compiles each stage, links those that compiled, and discards the stage objects. It caches the
 * attribute and uniform locations only when every stage succeeded and the link worked. unload
 * deletes the program and resets the cached state. clean runs configureUniforms once per dirtying.
 * Each instance adds itself to liveShaders and removes itself on destruction.
 */
#include "render/Shader.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/GLStateRecord.h"
#include "shader/ShaderVariables.h"

#include <algorithm>

std::vector<Shader*> Shader::liveShaders;

namespace {

// The info log of a shader stage or a program as text, without the terminating zero GL counts
// in its length.
std::string infoLog(GLuint object, PFNGLGETSHADERIVPROC getParameter, PFNGLGETSHADERINFOLOGPROC getLog) {
	GLint length = 0;
	getParameter(object, GL_INFO_LOG_LENGTH, &length);
	// When there is no log (length 0 or less), an empty string is returned and the log getter is
	// never called.
	if (length <= 0) {
		return std::string();
	}
	// Sized to GL's length, which counts the terminator, then cut to the written count. For
	// example, a length of 12 with 11 written leaves 11 characters.
	std::string log(static_cast<size_t>(length), '\0');
	GLsizei written = 0;
	getLog(object, length, &written, &log[0]);
	log.resize(static_cast<size_t>(std::max(written, 0)));
	return log;
}

} // namespace

Shader::Shader(const std::string& file, bool hasGeometryShader, bool autoRelease) : NodeResource(autoRelease) {
	std::string vertex = readFile(file + ".vert");
	std::string fragment = readFile(file + ".frag");
	if (hasGeometryShader) {
		setSource(vertex, fragment, readFile(file + ".geom"));
	} else {
		setSource(vertex, fragment);
	}
	liveShaders.push_back(this);
}

Shader::Shader() : NodeResource(true) {
	liveShaders.push_back(this);
}

Shader::~Shader() {
	// A linear search; a shader missing from the list is simply ignored.
	auto entry = std::find(liveShaders.begin(), liveShaders.end(), this);
	if (entry != liveShaders.end()) {
		liveShaders.erase(entry);
	}
}

void Shader::setSource(const std::string& vertex, const std::string& fragment) {
	vertexSource = vertex;
	fragmentSource = fragment;
	// Clearing the geometry text and the flag keeps load from compiling a stale geometry stage.
	geometrySource.clear();
	hasGeometryShader = false;
	isDirty = true;
	isCompiled = false;
}

void Shader::setSource(const std::string& vertex, const std::string& fragment, const std::string& geometry) {
	vertexSource = vertex;
	fragmentSource = fragment;
	geometrySource = geometry;
	hasGeometryShader = true;
	isDirty = true;
	isCompiled = false;
}

// The base shader has no uniforms to set.
void Shader::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {}

void Shader::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable) {
	if (isDirty) {
		configureUniforms(matrixStack, renderOptions, renderable);
		// Cleared only after configuring, so later draws skip the work until makeDirty or an
		// unload sets the flag again.
		isDirty = false;
	}
}

void Shader::makeDirty() {
	isDirty = true;
}

GLuint Shader::compileStage(GLenum type, const std::string& source) {
	GLuint stage = glCreateShader(type);
	const GLchar* text = source.c_str();
	// The explicit length means the text needs no terminator.
	const GLint length = static_cast<GLint>(source.size());
	glShaderSource(stage, 1, &text, &length);
	glCompileShader(stage);
	GLint status = GL_FALSE;
	glGetShaderiv(stage, GL_COMPILE_STATUS, &status);
	if (status == GL_TRUE) {
		return stage;
	}
	std::string log = infoLog(stage, glGetShaderiv, glGetShaderInfoLog);
	// The failed stage object is deleted here, so the caller holds nothing to release for it.
	glDeleteShader(stage);
	Log::error("Shader could not be compiled.\n\n" + source + "\n\n\t" + log);
	return 0;
}

void Shader::load() {
	if (!loaded) {
		// Stage ids in vertex, fragment, then geometry order; an entry of 0 marks a failed stage.
		std::vector<GLuint> stages;
		stages.push_back(compileStage(GL_VERTEX_SHADER, vertexSource));
		stages.push_back(compileStage(GL_FRAGMENT_SHADER, fragmentSource));
		if (hasGeometryShader) {
			stages.push_back(compileStage(GL_GEOMETRY_SHADER, geometrySource));
		}
		GLuint program = glCreateProgram();
		programId = static_cast<GLint>(program);
		// Only stages that compiled exist as GL objects; a failed one is left out entirely.
		for (GLuint stage : stages) {
			if (stage != 0) {
				glAttachShader(program, stage);
			}
		}
		// Immediate-mode glVertex feeds a program's position only through location 0.
		glBindAttribLocation(program, 0, GLSL_VERTEX_POSITION.c_str());
		glLinkProgram(program);
		GLint linked = GL_FALSE;
		glGetProgramiv(program, GL_LINK_STATUS, &linked);
		// Stages are detached and deleted right after linking; a linked program keeps working
		// without them.
		for (GLuint stage : stages) {
			if (stage != 0) {
				glDetachShader(program, stage);
				glDeleteShader(stage);
			}
		}
		// A program missing a failed stage still links (the compatibility profile stands in for
		// missing stages), but it is not the shader that was asked for.
		bool complete = std::find(stages.begin(), stages.end(), 0u) == stages.end();
		// On failure, the cached locations keep their earlier values.
		if (linked == GL_TRUE && complete) {
			// Each query gives -1 for an attribute the program does not use.
			aVertexPosition = glGetAttribLocation(program, GLSL_VERTEX_POSITION.c_str());
			aVertexColor = glGetAttribLocation(program, GLSL_VERTEX_COLOR.c_str());
			aVertexNormals = glGetAttribLocation(program, GLSL_VERTEX_NORMALS.c_str());
			aVertexUVs = glGetAttribLocation(program, GLSL_VERTEX_UVS.c_str());
			numLightsLocation = glGetUniformLocation(program, GLSL_NUM_LIGHTS.c_str());
		} else {
			// The id stays behind, so a later unload finds no program under it and says so.
			std::string log = infoLog(program, glGetProgramiv, glGetProgramInfoLog);
			glDeleteProgram(program);
			Log::error("Shader could not be loaded" + log);
		}
	}
	NodeLoadable::load();
}

void Shader::unload() {
	if (loaded) {
		// After a failed load the stored id names no program, so none of the fields below are
		// reset.
		if (glIsProgram(static_cast<GLuint>(programId))) {
			GLStateRecord::programDeleted(static_cast<GLuint>(programId));
			glDeleteProgram(static_cast<GLuint>(programId));
			programId = -1;
			numLightsLocation = -1;
			aVertexPosition = -1;
			aVertexColor = -1;
			aVertexNormals = -1;
			aVertexUVs = -1;
			// Dirty again, so the uniforms are configured afresh for the next program built.
			isDirty = true;
			isCompiled = false;
		} else {
			Log::error("not actually a shader?");
		}
	}
	NodeLoadable::unload();
}
