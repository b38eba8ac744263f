#pragma once
// Pictures: every picture of the content, drawn by code: the missing-texture pattern, the two
// splash pictures, the sky, the title picture and the textures of the diorama's meshes, whose
// layouts match the texture coordinates that Meshes gives. Depends on Canvas, PixelFont, Palette.

#include "Canvas.h"

#include <string>

namespace Pictures {

// The name of the game, as the title picture shows it.
inline const std::string gameTitle = "DEWPOT";

// Magenta and black squares: what a texture that failed shows.
Canvas missingTexture();
// The engine's splash, transparent around a crystal emblem and its name; tiles vertically.
Canvas engineSplash();
// The studio's splash, a lark over a spire above its name; transparent top and bottom rows.
Canvas studioSplash();
// 64 x 64 sky: deep blue above, puffy clouds, a sea of clouds below; tiles horizontally.
Canvas clouds();
// 128 x 128 title picture, transparent where the sky shows through.
Canvas menu();
// The island's atlas (64 x 64); its regions are listed in Atlas.
Canvas environmentTexture();
Canvas potTexture();
// 8 x 32: lush green rows at the top, dry straw at the bottom (the grass's offset picks the rows).
Canvas grassTexture();
Canvas canTexture();

} // namespace Pictures
