#pragma once
// A floor's tiles filed by their cell on its hex lattice, for rays straight down. Backend-private.
#include <limits>
#include <vector>

#include "platform/physics/bullet_world.h"
#include "platform/physics/hex_lattice.h"

struct BulletWorld::TileLattice {
  struct Cell {
    int q = 0;
    int r = 0;
  };
  // The axial steps to the six neighbours, and the unit vector (x, z) towards each.
  static constexpr Cell kSteps[6] = {{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}};
  static const Vector2 kTowards[6];

  Handle<HexLattice> owner;
  float pitch = 1.0f;
  Vector2 origin{0.0f};  // the centre (x, z) of cell (0, 0): the first tile filed
  // The furthest any filed tile's collider reaches from its centre towards a neighbour (more
  // than half the spacing where colliders bridge the seams), and the heights filed tiles span.
  float reach = 0.0f;
  float bottom = std::numeric_limits<float>::infinity();
  float top = -std::numeric_limits<float>::infinity();
  size_t tiles = 0;

  // The cell whose hexagon holds the point, and that cell's centre.
  Cell CellOf(const Vector2& p) const;
  Vector2 CentreOf(const Cell& c) const;
  // The first tile of the cell's chain, or null.
  ColliderRecord* At(const Cell& c) const {
    const long q = static_cast<long>(c.q) - minQ_;
    const long r = static_cast<long>(c.r) - minR_;
    if (q < 0 || r < 0 || q >= columns_ || r >= rows_) return nullptr;
    return cells_[static_cast<size_t>(q * rows_ + r)];
  }
  ColliderRecord*& Slot(const Cell& c);  // grows the filed area to hold the cell

 private:
  int minQ_ = 0;
  int minR_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<ColliderRecord*> cells_;  // columns_ × rows_
};
