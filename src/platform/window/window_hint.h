#pragma once
// The line the window shows at the bottom centre over the game, the game's to choose (the lines
// that teach a new player, app/steer_hint.h). Once a frame the loop tells it how the player is
// playing; what it learns it may keep in the desktop settings, which the loop then saves.
#include <string>

#include "platform/input/drag_steering.h"
#include "platform/prefs/desktop_settings.h"

class WindowHint {
 public:
  virtual ~WindowHint() = default;
  // Once a frame: whether the game is paused, whether the player is steering (the pointer button
  // held, by the mouse, the keys or the stick) and what the player last used. True when it
  // changed `settings`.
  virtual bool Frame(bool paused, bool steering, InputDevice lastUsed, DesktopSettings& settings) = 0;
  // The line to show now, or empty.
  virtual const std::string& text() const = 0;
};
