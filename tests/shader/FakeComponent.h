#pragma once
// FakeComponent: a shader component that contributes a GLSL comment naming itself and the place
// to each of the five places, and writes what happens to it into a shared journal.

#include "shader/ShaderComponent.h"

#include <string>
#include <vector>

class FakeComponent : public ShaderComponent {
public:
	std::string tag;
	std::vector<std::string>* journal;

	FakeComponent(ComponentShaderBase* shader, std::string tag, std::vector<std::string>* journal)
	    : ShaderComponent(shader), tag(std::move(tag)), journal(journal) {}
	~FakeComponent() override { note("destroyed"); }

	static std::string text(const std::string& tag, const std::string& place) {
		return "// " + tag + " " + place + "\n";
	}

	std::string getVertexVariablesString() override { return text(tag, "vertex declarations"); }
	std::string getFragmentVariablesString() override { return text(tag, "fragment declarations"); }
	std::string getVertexBodyString() override { return text(tag, "vertex body"); }
	std::string getFragmentBodyString() override { return text(tag, "fragment body"); }
	std::string getOutColorMod() override { return text(tag, "colour modifier"); }

	void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) override { note("configure"); }
	void clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* renderable) override {
		note("clean");
		ShaderComponent::clean(stack, options, renderable);
	}

private:
	void note(const std::string& what) {
		if (journal != nullptr) {
			journal->push_back(tag + " " + what);
		}
	}
};
