#pragma once
// Atlas: where each surface lies in the textures of the diorama, shared by the pictures that
// paint the regions and the meshes that point their texture coordinates into them. Coordinates
// are texels, x to the right and y down from the top row.

#include <glm/vec2.hpp>

struct Region {
	int x, y, w, h, textureSize;

	// The picture fraction of a point given as fractions (0 to 1) of the region, kept half a texel
	// inside it so that nearest filtering never reads a neighbouring region.
	glm::vec2 at(float fx, float fy) const {
		const float s = static_cast<float>(textureSize);
		const float u0 = (x + 0.5f) / s, u1 = (x + w - 0.5f) / s;
		const float v0 = (y + 0.5f) / s, v1 = (y + h - 0.5f) / s;
		return {u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy};
	}
};

namespace Atlas {

// ENVIRONMENT, 64 x 64.
constexpr int environmentSize = 64;
constexpr Region grassTop{0, 0, 32, 32, environmentSize};
constexpr Region grassSide{32, 0, 16, 16, environmentSize};
constexpr Region dirt{48, 0, 16, 16, environmentSize};
constexpr Region rock{32, 16, 16, 16, environmentSize};
constexpr Region rockDark{48, 16, 16, 16, environmentSize};
constexpr Region stone{0, 32, 16, 16, environmentSize};
constexpr Region bark{16, 32, 16, 16, environmentSize};
constexpr Region leaves{32, 32, 16, 16, environmentSize};
constexpr Region petalsPink{48, 32, 8, 8, environmentSize};
constexpr Region petalsWhite{56, 32, 8, 8, environmentSize};
constexpr Region petalsYellow{48, 40, 8, 8, environmentSize};
constexpr Region stem{56, 40, 8, 8, environmentSize};

// POT, 32 x 32.
constexpr int potSize = 32;
constexpr Region potRim{0, 0, 24, 8, potSize};
constexpr Region potBody{0, 8, 24, 24, potSize};
constexpr Region potSoil{24, 0, 8, 16, potSize};
constexpr Region potInside{24, 16, 8, 16, potSize};

// CAN, 16 x 16.
constexpr int canSize = 16;
constexpr Region canBody{0, 0, 12, 16, canSize};
constexpr Region canTop{12, 0, 4, 8, canSize};
constexpr Region canSpout{12, 8, 4, 8, canSize};

} // namespace Atlas
