#pragma once
// The drag-steered player's ground check: the pressing trigger of Control that also keeps the
// holder's `grounded` flag, from a ray straight down from "Player" as long as half its own
// collider's height (plus one frame's worth).
#include "player/control.h"

class ControlPlayer final : public Control {
 public:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // Casts the ground ray into `isok`.
  void Isgrounded2();

  Handle<GameObject> gm;
  float distToGround = 0.0f;
  bool isok = false;

 private:
  void SetGrounded(bool grounded) const;
};
