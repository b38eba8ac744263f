#pragma once
// Meshes: the diorama's meshes and the engine's logo mesh, built from simple solids (lathed
// profiles, prisms, blobs, a sky sphere) with their texture coordinates in the regions of Atlas.
// Sizes are in world units around the point the playing scene's camera looks at, (0, 1.5, 0):
// the island's turf lies at y = 0, the pot stands on it and the grass rises out of the pot.
// Depends on ObjBuilder, Atlas, Rng, glm.

#include "ObjBuilder.h"

namespace Meshes {

// The floating island: turf, an earth and rock underside, stepping stones, rocks, bushes, a small
// tree and flowers (ENVIRONMENT).
ObjBuilder environment();
// The clay pot with its soil (POT).
ObjBuilder pot();
// Blades of grass standing in the pot's soil (GRASS).
ObjBuilder grass();
// A sphere around everything, seen from inside (CLOUDS).
ObjBuilder clouds();
// A watering can centred on its origin (CAN).
ObjBuilder can();
// The engine's emblem: a crystal in a ring.
ObjBuilder logo();

} // namespace Meshes
