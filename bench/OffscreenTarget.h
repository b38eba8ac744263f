#pragma once
// OffscreenTarget: a framebuffer of the plain programs: a colour texture (RGBA, nearest
// filtering) and a depth and stencil renderbuffer of one size, in the current context. read()
// gives its pixels, rows from the bottom.
// Depends on GLEW (a current GL context).

#include <GL/glew.h>

#include <vector>

class OffscreenTarget {
public:
	const int width, height;
	GLuint framebuffer = 0, colour = 0, depth = 0;

	OffscreenTarget(int width, int height);
	~OffscreenTarget();
	OffscreenTarget(const OffscreenTarget&) = delete;
	OffscreenTarget& operator=(const OffscreenTarget&) = delete;

	bool complete() const;
	// RGBA bytes of the framebuffer, which must be bound for reading.
	std::vector<unsigned char> read() const;
};
