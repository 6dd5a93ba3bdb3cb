/*
 * Builds the countdown's two lines of advice until the count of steered matches reaches its limit.
 * Frame chooses the phase and hands it to Update, which rebuilds the text on every call; the
 * settings are written only when the count grows.
 */
#include "app/steer_hint.h"

#include <algorithm>

const char* SteerHint::TextFor(InputDevice device) {
  switch (device) {
    case InputDevice::Keys: return "Arrow keys or WASD to steer";
    case InputDevice::Gamepad: return "Left stick to steer";
    case InputDevice::Mouse: break;
  }
  return "Hold the mouse button and drag to steer";
}

SteerHint::SteerHint(int steeredMatches, std::function<MatchPhase()> phase)
    : phase_(std::move(phase)), steeredMatches_(std::clamp(steeredMatches, 0, kMatchesToLearn)) {}

bool SteerHint::Frame(bool paused, bool steering, InputDevice lastUsed, DesktopSettings& settings) {
  // Calling an empty std::function throws, so a missing phase_ reads as None.
  const MatchPhase phase = paused || !phase_ ? MatchPhase::None : phase_();
  if (!Update(phase, steering, lastUsed)) return false;
  settings.steeredMatches = steeredMatches_;
  return true;
}

bool SteerHint::Update(MatchPhase phase, bool steering, InputDevice lastUsed) {
  bool grew = false;
  if (phase != MatchPhase::Running) {
    steeredThisMatch_ = false;
  } else if (steering && !steeredThisMatch_) {
    steeredThisMatch_ = true;
    if (steeredMatches_ < kMatchesToLearn) {
      ++steeredMatches_;
      grew = true;
    }
  }
  // Once the count equals kMatchesToLearn the text stays empty, as the count never falls.
  const bool show = phase == MatchPhase::Countdown && steeredMatches_ < kMatchesToLearn;
  text_ = show ? std::string(TextFor(lastUsed)) + "\n" + kRule : "";
  return grew;
}
