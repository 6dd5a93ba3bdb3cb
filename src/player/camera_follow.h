#pragma once
// The match camera: keeps the offset it had from the player at start, glides towards it at
// `followSpeed` (fraction of the way per second), and keeps looking at the player. Sets the
// target frame rate of the app.
#include "platform/core/component.h"

class CameraFollow final : public Behaviour {
 public:
  void Start() override;
  void Update() override;

  float followSpeed = 5.0f;

  // Run-time state.
  Vector3 playerPos{0.0f};
  Vector3 distance{0.0f};  // camera - player at start; zero when there was no player then
  Vector3 startPos{0.0f};
  Vector3 desiredPos{0.0f};
};
