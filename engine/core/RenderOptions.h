#pragma once
// RenderOptions: the state of one render pass besides its matrices: the lights, the current and
// the override shader, the viewport, the clear colour and the depth and alpha switches.
// It owns nothing it names.

#include "core/Node.h"

#include <glm/vec4.hpp>

#include <vector>

class Light;
class Shader;

class RenderOptions : public Node {
public:
	std::vector<Light*>* lights = nullptr;
	unsigned boundVao = 0;
	unsigned boundProgram = 0;
	Shader* shader = nullptr;
	Shader* overrideShader = nullptr;
	bool alphaEnabled = true;
	bool depthEnabled = true;
	int viewPortX = 0;
	int viewPortY = 0;
	int viewPortWidth = 1;
	int viewPortHeight = 1;
	glm::vec4 clearColour{0.f, 0.f, 0.f, 1.f};

	RenderOptions();
};
