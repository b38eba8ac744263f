/*
 * Named colours that the drawn pictures share, each given as a six-digit hex value to Canvas's
 * hex. They are grouped by what they paint: sky and clouds, grass and straw, earth and rock, clay
 * and soil, the can, wood and petals, and the text colours.
 */
#pragma once
// Palette: the colours the game's pictures share, so the sky, the island, the pot, the grass and
// the can read as one set once they are drawn at 64 x 64.

#include "Canvas.h"

namespace Palette {

// Pictures::clouds stacks these five as horizontal bands from the top in this order, so their
// order sets the sky's gradient.
inline const Rgba skyDeep = hex(0x3b64b3);
inline const Rgba skyHigh = hex(0x4c7bcc);
inline const Rgba skyMid = hex(0x6497e0);
inline const Rgba skyLow = hex(0x86b7ee);
inline const Rgba skyHaze = hex(0xb4dbf7);
// cloudPuff picks among these four by how lit a pixel is, white on the upper left down to shadow
// underneath.
inline const Rgba cloudWhite = hex(0xffffff);
inline const Rgba cloudLight = hex(0xe8f0fb);
inline const Rgba cloudShade = hex(0xc5d4ee);
inline const Rgba cloudShadow = hex(0x9fb3dd);

// grassTexture ramps grassMid, grassOlive, straw and strawDark down its lower rows, giving the
// green-to-dry fade.
inline const Rgba grassDark = hex(0x2e6a34);
inline const Rgba grassMid = hex(0x3f8c3b);
inline const Rgba grassLight = hex(0x5fb345);
inline const Rgba grassBright = hex(0x9ad35c);
inline const Rgba grassOlive = hex(0x86a03e);
inline const Rgba straw = hex(0xb9bb5a);
inline const Rgba strawDark = hex(0x959a42);

inline const Rgba dirtDark = hex(0x4b2e1c);
inline const Rgba dirt = hex(0x6d452a);
inline const Rgba dirtLight = hex(0x8c5c37);
inline const Rgba rockDark = hex(0x4d4f5e);
inline const Rgba rock = hex(0x6f7283);
inline const Rgba rockLight = hex(0x9296a6);
inline const Rgba stoneLight = hex(0xc2c0b4);

inline const Rgba clayDark = hex(0x8a3c22);
inline const Rgba clay = hex(0xb5562f);
inline const Rgba clayLight = hex(0xd4743e);
inline const Rgba clayHighlight = hex(0xe9975c);
inline const Rgba soil = hex(0x3a2417);
inline const Rgba soilLight = hex(0x573723);

inline const Rgba canDark = hex(0x2a6776);
inline const Rgba can = hex(0x3f93a6);
inline const Rgba canLight = hex(0x74c6d3);
inline const Rgba canShine = hex(0xc8eef2);
inline const Rgba canBand = hex(0xe6bf45);
inline const Rgba canBandDark = hex(0xb08a2a);

inline const Rgba woodDark = hex(0x5a3a22);
inline const Rgba wood = hex(0x86603a);
inline const Rgba petalPink = hex(0xf08aa8);
inline const Rgba petalWhite = hex(0xfbf5e6);
inline const Rgba petalYellow = hex(0xf6d64a);

// ink outlines the title and hint text, gives their drop shadows and darkens the hint ribbon.
inline const Rgba ink = hex(0x241a2e);
inline const Rgba cream = hex(0xfff4da);
inline const Rgba gold = hex(0xffc95e);
inline const Rgba water = hex(0x9fe3ff);

} // namespace Palette
