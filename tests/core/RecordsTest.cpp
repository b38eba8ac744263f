#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Step.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {
const glm::mat4 V = glm::lookAt(glm::vec3(1, 2, 3), glm::vec3(0), glm::vec3(0, 1, 0));
const glm::mat4 P = glm::perspective(1.f, 1.5f, 0.1f, 10.f);
const glm::mat4 M = glm::translate(glm::mat4(1.f), glm::vec3(4, 5, 6));
// A rotation and a scale that is not uniform: with M they do not commute, so the order of a
// product shows.
const glm::mat4 R = glm::scale(glm::rotate(glm::mat4(1.f), glm::radians(90.f), glm::vec3(0, 0, 1)), glm::vec3(2, 1, 1));
} // namespace

TEST(MatrixStack, FreshStackGivesIdentityWithoutComputing) {
	MatrixStack s;
	s.projectionMatrix = P; // not marked stale: the cached product stays
	EXPECT_EQ(*s.getModelViewProjection(), glm::mat4(1.f));
	EXPECT_FALSE(s.mvpDirty);
	EXPECT_FALSE(s.vpDirty);
}

TEST(MatrixStack, ProductsAreLazyAndReused) {
	MatrixStack s;
	s.setCamera(V, P);
	EXPECT_EQ(*s.getModelViewProjection(), P * V);
	EXPECT_FALSE(s.vpDirty);
	// A stale-looking projection is not picked up: the view-projection is only rebuilt on request.
	s.projectionMatrix = glm::mat4(2.f);
	s.applyMatrix(M);
	EXPECT_TRUE(s.mvpDirty);
	EXPECT_EQ(*s.getModelViewProjection(), P * V * M);
}

TEST(MatrixStack, PushApplyPopRestores) {
	MatrixStack s;
	s.setCamera(V, P);
	s.applyMatrix(M);
	s.pushMatrix();
	s.applyMatrix(R);
	// The applied matrix acts first on a point: the parent's translation comes after the turn.
	EXPECT_EQ(s.currentModelMatrix, M * R);
	EXPECT_NE(M * R, R * M);
	EXPECT_EQ(*s.getModelViewProjection(), (P * V) * (M * R));
	s.popMatrix();
	EXPECT_EQ(s.currentModelMatrix, M);
	EXPECT_TRUE(s.mvpDirty);
	EXPECT_EQ(*s.getModelViewProjection(), P * V * M) << "the product follows the pop";
	EXPECT_TRUE(s.savedMatrices.empty());
}

TEST(MatrixStack, TwoPushesTwoPopsAndAnEmptyPop) {
	MatrixStack s;
	s.pushMatrix();
	s.pushMatrix();
	s.popMatrix();
	s.popMatrix();
	EXPECT_TRUE(s.savedMatrices.empty());
	s.applyMatrix(M);
	s.popMatrix();
	EXPECT_EQ(s.currentModelMatrix, glm::mat4(1.f));
	EXPECT_TRUE(s.savedMatrices.empty());
}

// A stack kept for every frame: reset gives the state of a new stack, with the list's room kept.
TEST(MatrixStack, ResetIsANewStackThatKeepsItsRoom) {
	MatrixStack s;
	s.setCamera(V, P);
	s.applyMatrix(M);
	s.pushMatrix();
	s.pushMatrix();
	s.pushMatrix();
	s.applyMatrix(R);
	s.getModelViewProjection();
	s.setCamera(V, P);
	const size_t room = s.savedMatrices.capacity();
	s.reset();
	const MatrixStack fresh;
	EXPECT_EQ(s.viewMatrix, fresh.viewMatrix);
	EXPECT_EQ(s.projectionMatrix, fresh.projectionMatrix);
	EXPECT_EQ(s.currentModelMatrix, fresh.currentModelMatrix);
	EXPECT_EQ(s.viewProjection, fresh.viewProjection);
	EXPECT_EQ(s.modelViewProjection, fresh.modelViewProjection);
	EXPECT_EQ(s.mvpDirty, fresh.mvpDirty);
	EXPECT_EQ(s.vpDirty, fresh.vpDirty);
	EXPECT_TRUE(s.savedMatrices.empty());
	EXPECT_EQ(s.savedMatrices.capacity(), room);
	EXPECT_EQ(*s.getModelViewProjection(), glm::mat4(1.f));
}

TEST(RenderOptions, Defaults) {
	RenderOptions o;
	EXPECT_EQ(o.viewPortX, 0);
	EXPECT_EQ(o.viewPortY, 0);
	EXPECT_EQ(o.viewPortWidth, 1);
	EXPECT_EQ(o.viewPortHeight, 1);
	EXPECT_EQ(o.clearColour, glm::vec4(0, 0, 0, 1));
	EXPECT_TRUE(o.alphaEnabled);
	EXPECT_TRUE(o.depthEnabled);
	EXPECT_EQ(o.shader, nullptr);
	EXPECT_EQ(o.overrideShader, nullptr);
	EXPECT_EQ(o.lights, nullptr);
	EXPECT_EQ(o.typeFlags, 0x1u);
}

TEST(Step, StartsAtZero) {
	Step s;
	EXPECT_EQ(s.targetFrameDuration, 0.0);
	EXPECT_EQ(s.cycles, 0u);
	EXPECT_FALSE(s.reverse);
}
