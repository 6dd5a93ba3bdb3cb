#pragma once
// An arrow in the 3-D view that points down at its object (the player's character), drawn with
// the name labels: it keeps its size in the world, so it shrinks with distance like the model.
#include "platform/core/component.h"

class WorldMarker final : public Component {
 public:
  Color color{0.98f, 0.72f, 0.10f, 1.0f};
  float height = 0.8f;  // world units, tip to base
};
