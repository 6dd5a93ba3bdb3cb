#pragma once
// A coin floating above the floor: spins about its parent's vertical axis (the world's, for a
// coin placed upright). Characters pick it up through their own trigger hooks (they know it by
// its tag "Coin", on the object the spinning one is part of).
#include "platform/core/component.h"

class Coin final : public Behaviour {
 public:
  // Degrees per second, in the negative sense of the engine's angle convention.
  static constexpr float kSpinSpeed = -150.0f;

  void Update() override;
};
