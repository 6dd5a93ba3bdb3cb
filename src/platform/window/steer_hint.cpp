/*
 * Picks the steering line for the device last used and shows it only during a match's countdown,
 * until steering has been counted in kMatchesToLearn matches.
 */
#include "platform/window/steer_hint.h"

#include <algorithm>

const char* SteerHint::TextFor(InputDevice device) {
  switch (device) {
    case InputDevice::Keys: return "Arrow keys or WASD to steer";
    case InputDevice::Gamepad: return "Left stick to steer";
    case InputDevice::Mouse: break;
  }
  return "Hold the mouse button and drag to steer";
}

SteerHint::SteerHint(int steeredMatches) : steeredMatches_(std::clamp(steeredMatches, 0, kMatchesToLearn)) {}

bool SteerHint::Update(MatchPhase phase, bool steering, InputDevice lastUsed) {
  bool grew = false;
  if (phase != MatchPhase::Running) {
    // Any phase but Running re-arms the count, so a button held through a whole match adds one,
    // not one per frame.
    steeredThisMatch_ = false;
  } else if (steering && !steeredThisMatch_) {
    steeredThisMatch_ = true;
    if (steeredMatches_ < kMatchesToLearn) {
      ++steeredMatches_;
      grew = true;
    }
  }
  const bool show = phase == MatchPhase::Countdown && steeredMatches_ < kMatchesToLearn;
  text_ = show ? std::string(TextFor(lastUsed)) + "\n" + kRule : "";
  return grew;
}
