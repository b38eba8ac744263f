#pragma once
// StandardFrameBuffer: the usual render target, an RGBA colour texture (channel 0) and a depth
// renderbuffer (channel 1) at the size of the window whose GL context is current (0 x 0 without
// one). Depends on FrameBufferInterface and GLFW.

#include "render/FrameBufferInterface.h"

class StandardFrameBuffer : public FrameBufferInterface {
public:
	explicit StandardFrameBuffer(bool autoRelease);
};
