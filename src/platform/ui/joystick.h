#pragma once
// The on-screen joystick: a horizontal and a vertical value in [-1, 1], shown by activating its
// object. A pointer drag that starts inside its rectangle (anywhere, when it has no UIRect)
// pushes the stick by the drag's offset over `handleRange`; without a drag the stick follows the
// "Horizontal" and "Vertical" input axes (keys, or an axis a source sets).
#include "platform/core/component.h"

class Joystick final : public Behaviour {
 public:
  void Update() override;
  void OnDisable() override;

  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  Vector2 Direction() const { return value_; }
  bool dragging() const { return dragging_; }
  Vector2 dragOrigin() const { return dragOrigin_; }  // screen pixels, origin bottom left

  float handleRange = 80.0f;  // drag distance of a full push, reference pixels (720 high)
  float deadZone = 0.0f;      // pushes shorter than this (0..1) read as 0

 private:
  bool StartsInside(const Vector2& pointer) const;
  Vector2 Shaped(Vector2 raw) const;

  Vector2 value_{0.0f};
  bool dragging_ = false;
  Vector2 dragOrigin_{0.0f};
};
