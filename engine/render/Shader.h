#pragma once
// Shader: one linked GL program (vertex, fragment and optionally geometry stage) with the GLSL
// text of each stage. The text comes from files named by a base path or from a composed shader's
// generator. The program is built in load and deleted in unload; after linking the locations of
// the four vertex attributes and of "numLights" are cached. Every shader that exists is listed in
// Shader::liveShaders, which the frame walks before drawing. Depends on core (nodes, Log, files).

#include "core/NodeResource.h"

#include <GL/glew.h>

#include <string>
#include <vector>

class MatrixStack;
class NodeRenderable;
class RenderOptions;

class Shader : public virtual NodeResource {
public:
	// Every shader from construction to destruction, in construction order.
	static std::vector<Shader*> liveShaders;

	GLint numLightsLocation = -1;
	GLint aVertexPosition = -1;
	GLint aVertexColor = -1;
	GLint aVertexNormals = -1;
	GLint aVertexUVs = -1;
	// The GL program; -1 while there is none.
	GLint programId = -1;
	bool hasGeometryShader = false;
	// The uniforms must be configured at the next clean. A new shader has never configured them.
	bool isDirty = true;
	std::string vertexSource;
	std::string fragmentSource;
	std::string geometrySource;
	// The sources match a composed shader's components; never set for a shader read from files.
	bool isCompiled = false;

	// Reads file + ".vert" and file + ".frag", and file + ".geom" when hasGeometryShader is set.
	// Compiles nothing.
	Shader(const std::string& file, bool hasGeometryShader, bool autoRelease);
	// No sources; auto-release.
	Shader();
	~Shader() override;

	void setSource(const std::string& vertexSource, const std::string& fragmentSource);
	void setSource(const std::string& vertexSource, const std::string& fragmentSource,
	               const std::string& geometrySource);

	// Sets the program's uniforms for a draw; renderable is null in the frame's pre-pass.
	virtual void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable);
	// Configures the uniforms once when dirty. The program must be current.
	virtual void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* renderable);
	virtual void makeDirty();

	// Compiles and links the stored sources when not loaded. Sources stored while loaded take
	// effect after unload and load.
	void load() override;
	// Deletes the program when loaded.
	void unload() override;

private:
	// The compiled stage object, or 0 when the stage failed (reported).
	static GLuint compileStage(GLenum type, const std::string& source);
};
