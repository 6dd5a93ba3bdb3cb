/*
 * Generates tile centres of hexagon, ring, rectangle and triangle floors in the y = 0 plane, with
 * neighbouring centres sqrt(3) * pitch apart. Hexagons and rings are centred on the origin by
 * construction, while the other two shapes grow from a corner and are shifted afterwards.
 */
#include "content/level_grid.h"

#include <cstdlib>

namespace level_grid {
namespace {
// Two rings give 1 + 3 * 2 * 3 = 19 tiles; a negative count gives 0, so an inner of -1 subtracts
// nothing in Band.
size_t HexagonCount(int rings) { return rings < 0 ? 0 : 1 + 3 * static_cast<size_t>(rings) * static_cast<size_t>(rings + 1); }

int HexDistance(int q, int r) { return (std::abs(q) + std::abs(r) + std::abs(q + r)) / 2; }

Vector3 Axial(int q, int r, float pitch) {
  return Vector3(1.5f * pitch * static_cast<float>(q), 0.0f,
                 kSqrt3 * pitch * (static_cast<float>(r) + 0.5f * static_cast<float>(q)));
}

// Tiles at hex distance in (inner, rings] from the centre; inner -1 keeps the centre.
std::vector<Vector3> Band(int rings, int inner, float pitch) {
  std::vector<Vector3> tiles;
  // The counts are unsigned, so inner must not exceed a non-negative rings.
  tiles.reserve(HexagonCount(rings) - HexagonCount(inner));
  for (int q = -rings; q <= rings; ++q) {
    for (int r = -rings; r <= rings; ++r) {
      const int d = HexDistance(q, r);
      // The loops span a rhombus, whose far corners fall outside: with rings 2, (2, 2) is at
      // distance 4.
      if (d <= rings && d > inner) tiles.push_back(Axial(q, r, pitch));
    }
  }
  return tiles;
}

void Centre(std::vector<Vector3>& tiles) {
  if (tiles.empty()) return;
  Vector3 sum(0.0f);
  for (const Vector3& t : tiles) sum += t;
  const Vector3 mean = sum / static_cast<float>(tiles.size());
  for (Vector3& t : tiles) t -= Vector3(mean.x, 0.0f, mean.z);
}
}  // namespace

std::vector<Vector3> Hexagon(int rings, float pitch) { return Band(rings, -1, pitch); }

std::vector<Vector3> Ring(int rings, int inner, float pitch) { return Band(rings, inner, pitch); }

std::vector<Vector3> Rectangle(int columns, int rows, float pitch) {
  std::vector<Vector3> tiles;
  if (columns <= 0 || rows <= 0) return tiles;
  tiles.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int c = 0; c < columns; ++c) {
    // Odd columns sit half a row further along z, so neighbouring columns interlock.
    const float shift = (c % 2) ? 0.5f : 0.0f;
    for (int r = 0; r < rows; ++r) {
      tiles.emplace_back(1.5f * pitch * static_cast<float>(c), 0.0f,
                         kSqrt3 * pitch * (static_cast<float>(r) + shift));
    }
  }
  Centre(tiles);
  return tiles;
}

std::vector<Vector3> Triangle(int size, float pitch) {
  std::vector<Vector3> tiles;
  if (size < 0) return tiles;
  // An edge holds size + 1 tiles: size 2 gives 3 * 4 / 2 = 6.
  tiles.reserve(static_cast<size_t>(size + 1) * static_cast<size_t>(size + 2) / 2);
  for (int q = 0; q <= size; ++q) {
    for (int r = 0; q + r <= size; ++r) tiles.push_back(Axial(q, r, pitch));
  }
  Centre(tiles);
  return tiles;
}

}  // namespace level_grid
