#pragma once
// Tile centres of the floor shapes on a hexagonal grid whose tiles have their corners on the
// x axis. `pitch` is the radius a tile would need to touch its neighbours (tile radius plus
// half the gap, measured across the flats), so neighbouring centres lie sqrt(3) x pitch apart.
// Every shape is centred on the origin, in the xz plane (y = 0).
#include <vector>

#include "platform/core/math.h"

namespace level_grid {

inline constexpr float kSqrt3 = 1.7320508075688772f;

// A hexagon: the centre tile and `rings` rings around it (1 + 3 rings (rings + 1) tiles).
std::vector<Vector3> Hexagon(int rings, float pitch);
// A hexagon of `rings` rings with the hexagon of `inner` rings taken out of its middle.
std::vector<Vector3> Ring(int rings, int inner, float pitch);
// `columns` x `rows` tiles, every other column shifted half a tile.
std::vector<Vector3> Rectangle(int columns, int rows, float pitch);
// A triangle with `size` + 1 tiles along each edge.
std::vector<Vector3> Triangle(int size, float pitch);

}  // namespace level_grid
