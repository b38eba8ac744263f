/*
 * Tests for the component that sends model, view, projection and their product as matrix uniforms.
 * A fixture puts one component into a shader, gives it locations 10 to 13, and sets up a matrix
 * stack with a camera and a model. UniformRecorder logs each matrix upload in one static list,
 * which tests read or clear through calls(). The tests cover the starting state, the upload order,
 * when clean sends again, skipping unused locations, the shader's own dirty and clean cycle, and
 * makeDirty reaching the shader.
 */
#include "shader/ShaderComponentMVP.h"
#include "UniformRecorder.h"
#include "core/MatrixStack.h"
#include "shader/ComponentShaderBase.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A stack with three unlike matrices and a component with four unlike locations, so that every
// upload shows which matrix went where.
struct MatrixComponentFixture : testing::Test {
	ComponentShaderBase shader{true};
	// The component is created on the heap and put into shader.components by the constructor, so
	// the shader's configure and clean passes reach it.
	ShaderComponentMVP* component = new ShaderComponentMVP(&shader);
	MatrixStack stack;
	glm::mat4 model = glm::translate(glm::mat4(1.f), glm::vec3(1.f, 2.f, 3.f));
	glm::mat4 view = glm::rotate(glm::mat4(1.f), 0.7f, glm::vec3(0.f, 1.f, 0.f));
	glm::mat4 projection = glm::perspective(1.f, 1.5f, 0.1f, 100.f);
	UniformRecorder recorder;

	// Each of the three matrices differs from the identity and from the others, so a swapped
	// upload fails the value checks.
	MatrixComponentFixture() {
		shader.components.push_back(component);
		stack.setCamera(view, projection);
		stack.applyMatrix(model);
		// Locations run 10 to 13 in the order model, view, projection, product; the upload test
		// checks location 10 + i for the i-th upload.
		component->modelUniformLocation = 10;
		component->viewUniformLocation = 11;
		component->projectionUniformLocation = 12;
		component->mvpUniformLocation = 13;
	}
	std::vector<UniformMatrixCall>& calls() { return UniformRecorder::calls(); }
};

} // namespace

// A new component starts dirty, so its first clean always uploads; -1 marks a location the program
// does not have.
TEST(ShaderComponentMVP, StartsDirtyUnloadedAndWithoutLocations) {
	ComponentShaderBase shader(true);
	ShaderComponentMVP component(&shader);
	EXPECT_TRUE(component.isDirty);
	EXPECT_FALSE(component.loaded);
	EXPECT_EQ(component.shader, &shader);
	EXPECT_EQ(component.modelUniformLocation, -1);
	EXPECT_EQ(component.viewUniformLocation, -1);
	EXPECT_EQ(component.projectionUniformLocation, -1);
	EXPECT_EQ(component.mvpUniformLocation, -1);
	EXPECT_EQ(component.typeFlags, Node::TypeNode | Node::TypeLoadable);
	EXPECT_TRUE(component.name.empty());
}

TEST_F(MatrixComponentFixture, UploadsModelViewProjectionAndTheirProductInThatOrder) {
	component->configureUniforms(&stack, nullptr, nullptr);
	// The product is projection * view * model, so for the fourth upload at location 13 the model
	// is applied first.
	const glm::mat4 expected[] = {model, view, projection, projection * view * model};
	ASSERT_EQ(calls().size(), 4u);
	for (size_t i = 0; i < 4; ++i) {
		EXPECT_EQ(calls()[i].location, static_cast<GLint>(10 + i));
		EXPECT_EQ(calls()[i].count, 1);
		EXPECT_EQ(calls()[i].transpose, GL_FALSE);
		EXPECT_EQ(calls()[i].value, expected[i]) << "upload " << i;
	}
}

// Steps run in order, and each depends on the state the one before it left. modelSent follows the
// model currently on the stack.
TEST_F(MatrixComponentFixture, CleanUploadsWhenDirtyOrWhenAMatrixIsNotTheOneSent) {
	const glm::mat4 otherModel = glm::scale(glm::mat4(1.f), glm::vec3(2.f, 1.f, 1.f));
	const glm::mat4 otherView = glm::translate(glm::mat4(1.f), glm::vec3(0.f, 0.f, -5.f));
	const glm::mat4 otherProjection = glm::ortho(-1.f, 1.f, -2.f, 2.f, -1.f, 1.f);
	const struct Step {
		const char* name;
		std::function<void(MatrixComponentFixture&)> change;
		size_t uploads;
		glm::mat4 modelSent;
	} steps[] = {
	    {"a new component is dirty", [](MatrixComponentFixture&) {}, 4, model},
	    {"clean, nothing changed", [](MatrixComponentFixture&) {}, 0, model},
	    {"another model matrix (the next mesh)",
	     [&](MatrixComponentFixture& f) {
		     // The reset comes first so the stack's model becomes otherModel itself, which is what
		     // modelSent expects, and not a product with the fixture's model.
		     f.stack.resetCurrentMatrix();
		     f.stack.applyMatrix(otherModel);
	     },
	     4, otherModel},
	    {"the same one again", [](MatrixComponentFixture&) {}, 0, otherModel},
	    {"another view matrix", [&](MatrixComponentFixture& f) { f.stack.setCamera(otherView, projection); }, 4,
	     otherModel},
	    {"another projection matrix", [&](MatrixComponentFixture& f) { f.stack.setCamera(otherView, otherProjection); },
	     4, otherModel},
	    {"marked dirty, nothing changed", [](MatrixComponentFixture& f) { f.component->makeDirty(); }, 4, otherModel},
	    {"clean again", [](MatrixComponentFixture&) {}, 0, otherModel},
	    {"unloaded and loaded again: the sent values went with the old program",
	     [](MatrixComponentFixture& f) {
		     // loaded is set to true first because unload keeps its state when the component is
		     // not loaded. isDirty is cleared afterwards, so the four uploads come from the
		     // forgotten values alone.
		     f.component->loaded = true;
		     f.component->unload();
		     f.component->load();
		     f.component->isDirty = false;
	     },
	     4, otherModel},
	    {"configured before the program was there, then loaded: the program holds nothing yet",
	     [&](MatrixComponentFixture& f) {
		     f.component->loaded = true;
		     f.component->unload();
		     // A clean while unloaded must not count as sent: the program loaded afterwards holds
		     // none of it.
		     f.component->clean(&f.stack, nullptr, nullptr);
		     f.component->load();
		     f.component->isDirty = false;
	     },
	     4, otherModel},
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.name);
		step.change(*this);
		// Cleared after the change, so only uploads made by this clean are counted.
		calls().clear();
		component->clean(&stack, nullptr, nullptr);
		ASSERT_EQ(calls().size(), step.uploads);
		if (step.uploads > 0) {
			EXPECT_EQ(calls()[0].value, step.modelSent);
			// These expectations read the stack, because two steps change the camera.
			EXPECT_EQ(calls()[1].value, stack.viewMatrix);
			EXPECT_EQ(calls()[2].value, stack.projectionMatrix);
			EXPECT_EQ(calls()[3].value, stack.projectionMatrix * stack.viewMatrix * step.modelSent);
		}
		EXPECT_FALSE(component->isDirty);
	}
}

// Locations set to -1 are skipped, so only the model at 10 and the product at 13 go out.
TEST_F(MatrixComponentFixture, MatricesTheProgramDoesNotUseAreNotSent) {
	// The driver drops uniforms nothing reads; view and projection are such in most compositions.
	component->viewUniformLocation = -1;
	component->projectionUniformLocation = -1;
	component->configureUniforms(&stack, nullptr, nullptr);
	ASSERT_EQ(calls().size(), 2u);
	EXPECT_EQ(calls()[0].location, 10);
	EXPECT_EQ(calls()[0].value, model);
	EXPECT_EQ(calls()[1].location, 13);
	EXPECT_EQ(calls()[1].value, projection * view * model);
}

TEST_F(MatrixComponentFixture, AnotherComponentDirtyingTheShaderSendsNoMatrixAgain) {
	// A texture component marks the whole shader dirty at every draw, so the shader configures
	// every component each time: the matrices go out only when the component itself is dirty or
	// they changed.
	shader.compileShader();
	// The first clean sends everything; clearing afterwards makes the next clean show only what it
	// re-sends.
	shader.clean(&stack, nullptr, nullptr);
	calls().clear();
	shader.makeDirty();
	shader.clean(&stack, nullptr, nullptr);
	EXPECT_TRUE(calls().empty());

	// applyMatrix composes onto the current model, so the expected value is
	// stack.currentModelMatrix rather than the scale alone.
	stack.applyMatrix(glm::scale(glm::mat4(1.f), glm::vec3(1.f, 3.f, 1.f)));
	shader.makeDirty();
	shader.clean(&stack, nullptr, nullptr);
	ASSERT_EQ(calls().size(), 4u) << "the model changed: sent once, by the shader's configuration";
	EXPECT_EQ(calls()[0].value, stack.currentModelMatrix);
}

TEST_F(MatrixComponentFixture, ShaderCleanOfANewCompositionUploadsTwice) {
	// The shader configures every component because it is dirty, then the component cleans
	// itself because it is dirty too; afterwards nothing is sent until something changes.
	shader.compileShader();
	shader.clean(&stack, nullptr, nullptr);
	// 8 uploads: 4 from the shader configuring every component, then 4 from the component cleaning
	// itself. The list is not cleared, so the second clean must add nothing.
	EXPECT_EQ(calls().size(), 8u);
	shader.clean(&stack, nullptr, nullptr);
	EXPECT_EQ(calls().size(), 8u);
}

TEST(ShaderComponent, MakeDirtyMarksTheShaderWhenThereIsOne) {
	// With a null shader, makeDirty marks only the component itself.
	ShaderComponentMVP orphan(nullptr);
	orphan.isDirty = false;
	orphan.makeDirty();
	EXPECT_TRUE(orphan.isDirty);

	ComponentShaderBase shader(true);
	ShaderComponentMVP member(&shader);
	shader.isDirty = false;
	member.isDirty = false;
	member.makeDirty();
	EXPECT_TRUE(member.isDirty);
	EXPECT_TRUE(shader.isDirty);
}

TEST(ShaderComponentMVP, UnloadWhenNotLoadedKeepsTheLocations) {
	ShaderComponentMVP component(nullptr);
	component.mvpUniformLocation = 4;
	component.unload();
	EXPECT_EQ(component.mvpUniformLocation, 4);
	EXPECT_FALSE(component.loaded);
}
