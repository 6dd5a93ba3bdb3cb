#pragma once
// The line that tells a new player how to steer: shown the first time a match runs, in the
// words of what the player last used (mouse, keys or gamepad), gone for good once the player
// steers.
#include <string>

#include "platform/input/drag_steering.h"

class SteerHint {
 public:
  // Once a frame: whether a match runs, whether the player is steering (the pointer button held,
  // by the mouse, the keys or the stick), and what the player last used.
  void Update(bool matchRunning, bool steering, InputDevice lastUsed);
  // The line to show now, or empty.
  const std::string& text() const { return text_; }

  static const char* TextFor(InputDevice device);

 private:
  enum class State { Waiting, Showing, Done };
  State state_ = State::Waiting;
  std::string text_;
};
