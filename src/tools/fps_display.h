#pragma once
// One-line overlay in the top-left corner: the smoothed frame time in milliseconds and the
// matching frame rate. It measures unscaled time, so it keeps going while the game is paused.
#include "platform/core/engine.h"

class FPSDisplay final : public Behaviour {
 public:
  void Update() override;
  void OnGUI() override;

 private:
  float deltaTime = 0.0f;  // smoothed frame time, seconds
};
