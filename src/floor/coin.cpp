#include "floor/coin.h"

#include "platform/core/engine.h"

void Coin::Update() {
  // Every coin turns by the same angle in a frame: the turn is worked out once for the frame's
  // time step and kept, the same quaternion Rotate would make.
  thread_local float turnedFor = -1.0f;
  thread_local Quaternion turn{};
  const float deltaTime = Time::deltaTime();
  if (deltaTime != turnedFor) {
    turn = AngleAxis(kSpinSpeed * deltaTime, vec3::kUp);
    turnedFor = deltaTime;
  }
  Transform& t = transform();
  t.SetLocalRotation(turn * t.localRotation());
}
