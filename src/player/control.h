#pragma once
// A trigger that travels with its character (every frame it moves to the position of its
// hierarchy's root) and presses in what it touches: an object entering it drops 0.15 in its
// parent's vertical axis, and rises again when it leaves. The character's own colliders are
// left alone.
#include "platform/core/component.h"

class Control : public Behaviour {
 public:
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static constexpr float kPress = 0.15f;

 protected:
  void FollowRoot();
  // The other collider is part of the character this trigger rides with.
  bool IsOwn(const Collider& other) const;
  static void Shift(Collider& other, float dy);
};
