/*
 * Turns held keys and a stick into a pointer drag on the scripted input. Direction merges both
 * sources, Drag scales the result to pixels for the elapsed time, and Apply presses, moves or
 * releases. Only Apply touches state: it remembers whether the current press is its own, so it
 * must see a zero drag to let go.
 */
#include "platform/input/drag_steering.h"

#include <cmath>

namespace {
float Axis(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

// A radial dead zone, the rest rescaled so the stick still reaches full tilt.
Vector2 StickDirection(const Vector2& stick) {
  const float length = glm::length(stick);
  if (!(length > DragSteering::kStickDeadZone)) return Vector2(0.0f);  // NaN counts as resting
  // A stick at length 0.625 gives (0.625 - 0.25) / 0.75 = 0.5; the cap holds corners longer than 1
  // to full tilt.
  const float tilt = std::fmin((length - DragSteering::kStickDeadZone) / (1.0f - DragSteering::kStickDeadZone), 1.0f);
  return stick / length * tilt;
}
}  // namespace

Vector2 DragSteering::Direction(const SteerKeys& keys, const Vector2& stick) {
  Vector2 direction(Axis(keys.right, keys.left), Axis(keys.up, keys.down));
  direction += StickDirection(stick);
  const float length = glm::length(direction);
  return length > 1.0f ? direction / length : direction;
}

Vector2 DragSteering::Drag(const Vector2& direction, float seconds, float screenHeight) {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(seconds > 0.0f) || !(screenHeight > 0.0f)) return Vector2(0.0f);
  Vector2 drag = direction * (kDragSpeed * screenHeight * seconds);
  // Right alone for 0.02 s on 1000 pixels gives x = 10, so y becomes 0.01.
  const float cross = glm::length(drag) * kCrossFraction;
  if (drag.x == 0.0f) drag.x = cross;
  if (drag.y == 0.0f) drag.y = cross;
  return drag;
}

SteerKeys DragSteering::HeldKeys(const ScriptedInput& input) {
  const auto held = [&input](KeyCode a, KeyCode b) { return input.keyHeld(a) || input.keyHeld(b); };
  return {.up = held(KeyCode::UpArrow, KeyCode::W),
          .down = held(KeyCode::DownArrow, KeyCode::S),
          .left = held(KeyCode::LeftArrow, KeyCode::A),
          .right = held(KeyCode::RightArrow, KeyCode::D)};
}

void DragSteering::Apply(const Vector2& drag, ScriptedInput& input) {
  pressing_ = pressing_ && input.pointerHeld(0);  // the mouse may have let the button go meanwhile
  const bool steer = drag.x != 0.0f || drag.y != 0.0f;
  if (!steer) {
    // A button held by the mouse itself is left alone.
    if (pressing_) input.PointerUp(0);
    pressing_ = false;
    return;
  }
  if (!pressing_ && !input.pointerHeld(0)) {
    input.PointerDown(input.pointer(), 0);
    pressing_ = true;
  }
  input.AddPointerDelta(drag);
}
