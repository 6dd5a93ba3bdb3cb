#pragma once
// Marks an object whose hex-collider children sit on one hexagonal lattice (a floor of tiles):
// neighbouring centres `pitch` × √3 apart, corners on the x axis, as HexCollider lays them.
// The physics world files such tiles by their lattice cell and answers rays straight down over
// them from the lattice (the same answer as a search of every collider, found in a few steps).
// Tiles off the lattice, turned or moved sideways are searched as any other collider is.
#include "platform/core/component.h"

class HexLattice final : public Component {
 public:
  // Centre to corner of a lattice cell: the tiles' spacing, whatever the colliders' own size.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch > 0.0f ? pitch : 0.0f; }

 private:
  float pitch_ = 0.0f;  // 0: no lattice
};
