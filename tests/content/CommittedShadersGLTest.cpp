// The committed render-surface shaders ("assets/RenderSurface_1" .vert and .frag) compile on this
// driver and show the playing scene's 64 x 64 picture as square blocks of its own colours: every
// block of the scaled-up picture is one colour, at whatever "time".

#include "render/RenderSurface.h"
#include "render/RenderTestKit.h"
#include "support/GLEnvironment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace rendertest;

namespace {

std::string surfaceShaderBase() {
	const char* source = std::getenv("VESK_TEST_SOURCE_DIR");
	return std::string(source != nullptr ? source : ".") + "/assets/RenderSurface_1";
}

// 64 x 64 texels, first row at the bottom: a red, a green, a blue and a white quarter, with one
// magenta texel in the middle of the white one.
std::vector<unsigned char> quarters() {
	std::vector<unsigned char> rgba;
	for (int y = 0; y < 64; y++) {
		for (int x = 0; x < 64; x++) {
			const bool right = x >= 32, top = y >= 32;
			unsigned char r = !right && !top ? 255 : 0, g = right && !top ? 255 : 0, b = !right && top ? 255 : 0;
			if (right && top) {
				r = g = b = 255;
			}
			if (x == 48 && y == 48) {
				g = 0;
			}
			rgba.insert(rgba.end(), {r, g, b, 255});
		}
	}
	return rgba;
}

} // namespace

TEST(CommittedShadersGLTest, TheRenderSurfaceShowsTheDioramaAsSquareBlocksOfItsColours) {
	Shader* shader = new Shader(surfaceShaderBase(), false, true);
	shader->incrementReferenceCount();
	ProgrammaticTexture* picture = makeTexture(64, 64, quarters());
	picture->incrementReferenceCount();
	{
		auto surface = std::make_unique<RenderSurface>(shader);
		surface->scaleModeMag = GL_NEAREST;
		surface->scaleModeMin = GL_NEAREST;
		ASSERT_NE(shader->programId, -1) << "the committed shaders do not compile or link";
		EXPECT_NE(shader->aVertexPosition, -1);
		EXPECT_NE(shader->aVertexUVs, -1);
		const GLint time = glGetUniformLocation(static_cast<GLuint>(shader->programId), "time");
		EXPECT_NE(time, -1) << "the scene sets \"time\" when the program has it";

		// The window is 256 x 256: each texel becomes a block of 4 x 4 pixels.
		const int scale = GLEnvironment::width / 64;
		for (float seconds : {0.f, 1.7f, 123.4f}) {
			SCOPED_TRACE(seconds);
			glUseProgram(static_cast<GLuint>(shader->programId));
			glUniform1f(time, seconds);
			glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
			glClearColor(0.f, 0.f, 0.f, 1.f);
			glClear(GL_COLOR_BUFFER_BIT);
			surface->render(picture->textureId);
			std::vector<unsigned char> pixels(static_cast<size_t>(GLEnvironment::width) * GLEnvironment::height * 4);
			glPixelStorei(GL_PACK_ALIGNMENT, 1);
			glReadPixels(0, 0, GLEnvironment::width, GLEnvironment::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
			auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * GLEnvironment::width + x) * 4]; };
			int mixedBlocks = 0;
			for (int by = 0; by < 64; by++) {
				for (int bx = 0; bx < 64; bx++) {
					const unsigned char* first = at(bx * scale, by * scale);
					for (int k = 0; k < scale * scale; k++) {
						const unsigned char* p = at(bx * scale + k % scale, by * scale + k / scale);
						if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2]) {
							mixedBlocks++;
							break;
						}
					}
				}
			}
			EXPECT_EQ(mixedBlocks, 0);
			// Each quarter keeps its colour: the darkening towards the corners is slight.
			struct Expected {
				int texelX, texelY;
				int r, g, b;
			};
			for (const Expected& e : {Expected{0, 0, 255, 0, 0}, Expected{63, 0, 0, 255, 0}, Expected{0, 63, 0, 0, 255},
			                          Expected{40, 40, 255, 255, 255}, Expected{48, 48, 255, 0, 255}}) {
				const unsigned char* p = at(e.texelX * scale + 1, e.texelY * scale + 1);
				for (int c = 0; c < 3; c++) {
					const int want = c == 0 ? e.r : c == 1 ? e.g : e.b;
					EXPECT_LE(p[c], want) << "texel " << e.texelX << "," << e.texelY << " channel " << c;
					EXPECT_GE(p[c], want * 3 / 4) << "texel " << e.texelX << "," << e.texelY << " channel " << c;
				}
			}
		}
	}
	picture->release();
	shader->release();
	glUseProgram(0);
	glViewport(0, 0, GLEnvironment::width, GLEnvironment::height);
	expectNoGLError("test end");
}
