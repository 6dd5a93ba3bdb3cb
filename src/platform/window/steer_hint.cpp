#include "platform/window/steer_hint.h"

const char* SteerHint::TextFor(InputDevice device) {
  switch (device) {
    case InputDevice::Keys: return "Arrow keys or WASD to steer";
    case InputDevice::Gamepad: return "Left stick to steer";
    case InputDevice::Mouse: break;
  }
  return "Hold the mouse button and drag to steer";
}

void SteerHint::Update(bool matchRunning, bool steering, InputDevice lastUsed) {
  if (state_ == State::Waiting && matchRunning) state_ = State::Showing;
  if (state_ == State::Showing && steering) state_ = State::Done;
  text_ = state_ == State::Showing && matchRunning ? TextFor(lastUsed) : "";
}
