#pragma once
// Keyboard-driven inspection camera: flies its own object along its own axes (W/S, A/D or the
// arrows; space up, left Control down, left Shift faster), changes the camera's field of view
// (v narrower, b wider, n back to the default) and turns the sun (e/q about the world y axis,
// z/x about the world x axis, t back to its set angles). Steps are per frame, not per second.
#include "platform/core/engine.h"
#include "platform/render/camera.h"

class Flythrough final : public Behaviour {
 public:
  float moveSpeed = 0.07f;  // distance per frame at full axis input
  Handle<GameObject> sun;
  Handle<Camera> mycamera;
  float sunX = 0.0f;
  float sunY = 0.0f;
  float sunZ = 0.0f;
  float defaultFov = 60.0f;

  void Start() override;
  void Update() override;

 private:
  void TurnSun();
  void Zoom();
  void Fly();
};
