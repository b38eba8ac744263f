// Texture samplers: the stored rectangle and the counted reference to the texture. The textures
// are never loaded here, so no GL context is needed.

#include "render/ProgrammaticTexture.h"
#include "render/TextureSampler.h"

#include <gtest/gtest.h>

namespace {

// An auto-release texture that reports its own deletion.
struct TrackedTexture : public ProgrammaticTexture {
	// Points at a flag that belongs to the test, so the destructor can report its deletion without
	// the test reading freed memory.
	bool* deleted;
	// As the most-derived class it must construct the virtual base NodeResource itself; the
	// argument given here is the one that base receives, because the initializer
	// ProgrammaticTexture has for it is skipped.
	explicit TrackedTexture(bool* deleted) : NodeResource(true), ProgrammaticTexture(false), deleted(deleted) {}
	~TrackedTexture() override { *deleted = true; }
};

} // namespace

TEST(TextureSampler, StoresTheRectangleFromCornerFirstArguments) {
	bool deleted = false;
	auto* texture = new TrackedTexture(&deleted);
	auto* sampler = new TextureSampler(texture, 1.f, 2.f, 3.f, 4.f);
	EXPECT_EQ(sampler->texture, texture);
	EXPECT_EQ(sampler->u, 1.f);
	EXPECT_EQ(sampler->v, 2.f);
	EXPECT_EQ(sampler->width, 3.f);
	EXPECT_EQ(sampler->height, 4.f);
	EXPECT_TRUE(sampler->autoRelease);
	// This is the sampler's own count, which is still zero; the texture's count has become 1.
	EXPECT_EQ(sampler->referenceCount, 0);
	EXPECT_FALSE(texture->loaded) << "building a sampler loads nothing";
	delete sampler;
	// The sampler held the texture's only reference, so deleting it took the count from 1 to 0,
	// and the auto-release texture deleted itself.
	EXPECT_TRUE(deleted);
}

TEST(TextureSampler, CountsItsTextureAndReleasesItWhenDeleted) {
	bool deleted = false;
	auto* texture = new TrackedTexture(&deleted);
	auto* first = new TextureSampler(texture, 0.f, 0.f, 1.f, 1.f);
	EXPECT_EQ(texture->referenceCount, 1);
	auto* second = new TextureSampler(texture, 0.f, 0.f, 1.f, 1.f);
	EXPECT_EQ(texture->referenceCount, 2);
	delete first;
	// One sampler is left, so the count is 1 and the texture must stay alive.
	EXPECT_FALSE(deleted);
	EXPECT_EQ(texture->referenceCount, 1);
	delete second;
	EXPECT_TRUE(deleted);
}

TEST(TextureSampler, LeavesATextureWithoutAutoReleaseToItsOwner) {
	bool deleted = false;
	auto* texture = new TrackedTexture(&deleted);
	texture->autoRelease = false;
	delete new TextureSampler(texture, 0.f, 0.f, 1.f, 1.f);
	EXPECT_FALSE(deleted);
	// The count still goes from 1 to 0, but with autoRelease off, reaching zero deletes nothing
	// and the test must delete the texture itself.
	EXPECT_EQ(texture->referenceCount, 0);
	delete texture;
	EXPECT_TRUE(deleted);
}
