#pragma once
// The button a key or a gamepad button presses: one of the scene's pressable buttons (active,
// enabled, interactable, placed on the screen), shown with a ring. A screen's main action
// (Button::defaultFocus: TAP TO PLAY, NEXT LEVEL) takes the focus when it appears; Tab and the
// gamepad's d-pad move it through the others in scene order; a focus on a button that can no
// longer be pressed falls back to the main action, or to none.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class ButtonFocus {
 public:
  // Once a frame, after the game has changed its screens.
  void Update(const Engine& engine);
  // Moves to the next (+1) or previous (-1) pressable button, wrapping round.
  void Move(const Engine& engine, int direction);
  // Presses the focused button; false when there is none to press.
  bool Press();
  const Button* focused() const { return focused_.get(); }

 private:
  Handle<Button> focused_;
  Handle<Button> shownDefault_;  // the main action on screen last frame
};

// The scene's pressable buttons, in scene order.
std::vector<Button*> PressableButtons(const Engine& engine);
