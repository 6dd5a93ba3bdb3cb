#pragma once
// The slide of a panel that an animator bool opens and closes (the settings panel's "on-off"):
// open, the panel sits where its UIRect was laid out; closed, it waits off the left edge.
#include "platform/core/component.h"

class PanelAnimation final : public Behaviour {
 public:
  void Awake() override;
  void Update() override;

  float slideSeconds = 0.25f;  // real time, so it slides while the game is frozen too

 private:
  float openness_ = 0.0f;  // 0 closed .. 1 open
};
