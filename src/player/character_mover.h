#pragma once
// Joystick running: while the pointer is held, the character looks along the joystick's push,
// its body's velocity is set to that push x 0.01 (vertical velocity 0), and it runs forward.
#include "platform/core/component.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"

class CharacterMover final : public Behaviour {
 public:
  void Awake() override;
  void Update() override;

  float speed = 4.0f;  // units per second
  Handle<Joystick> joystick;

 private:
  Handle<Rigidbody> myBody;
};
