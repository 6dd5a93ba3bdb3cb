#pragma once
// Switches the drag-steered player's animator between "Walk", "Jump" and "Idle".
#include "platform/anim/animator.h"
#include "platform/core/component.h"

class PlayerAnimation final : public Behaviour {
 public:
  void Start() override;

  void walkAnimation();
  void idleAnimation();  // nothing while the holder says the player is moving
  void jumpAnimation();  // blends in; no play request follows

  Handle<Animator> playerAnimator;
  Handle<GameObject> gm;
};
