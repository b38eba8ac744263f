#pragma once
// PlainGL: the few helpers the plain programs share: compiling a shader stage with the reason of
// a failure, and a byte offset into a bound buffer as GL takes it.
// Depends on GLEW (a current GL context).

#include <GL/glew.h>

#include <cstddef>
#include <string>

// A compiled stage; when it does not compile and problem is empty, problem becomes
// "<what> does not compile: <log>".
GLuint compileStage(GLenum type, const std::string& source, std::string& problem, const std::string& what);

const void* bufferOffset(size_t bytes);
