#pragma once
// The lines that teach a new player: how to steer, in the words of what the player last used
// (mouse, keys or gamepad), and the rule that matters at once (the floor breaks where anyone
// steps). They show while a match counts down, before "GO!", in every match until the player
// has steered in kMatchesToLearn matches; that count lives in the desktop settings.
#include <functional>
#include <string>

#include "platform/window/window_hint.h"

enum class MatchPhase { None, Countdown, Running };

class SteerHint final : public WindowHint {
 public:
  static constexpr int kMatchesToLearn = DesktopSettings::kMaxSteeredMatches;

  // `steeredMatches`: matches the player has steered in before (clamped to 0..kMatchesToLearn);
  // `phase`: where the match is when the window asks (none: never in a match).
  explicit SteerHint(int steeredMatches = 0, std::function<MatchPhase()> phase = {});

  // Once a frame: the match's phase, whether the player is steering (the pointer button held,
  // by the mouse, the keys or the stick), and what the player last used. True when the count of
  // steered matches grew in this frame.
  bool Update(MatchPhase phase, bool steering, InputDevice lastUsed);
  // The lines to show now, or empty.
  const std::string& text() const override { return text_; }
  int steeredMatches() const { return steeredMatches_; }

  static const char* TextFor(InputDevice device);
  static constexpr const char* kRule = "The floor breaks wherever anyone steps";

  // The window's frame: Update with the match's phase (none while paused); the count of
  // steered matches goes into `settings` when it grows.
  bool Frame(bool paused, bool steering, InputDevice lastUsed, DesktopSettings& settings) override;

 private:
  std::function<MatchPhase()> phase_;
  int steeredMatches_;
  bool steeredThisMatch_ = false;
  std::string text_;
};
