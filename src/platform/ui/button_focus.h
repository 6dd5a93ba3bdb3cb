#pragma once
// The button a key or a gamepad button presses: one of the scene's pressable buttons (active,
// enabled, interactable, placed on the screen), shown with a ring. A screen's main action
// (Button::defaultFocus: TAP TO PLAY, NEXT LEVEL) takes the focus when it appears; Tab and the
// gamepad's d-pad move it through the others in the order they are drawn; a focus on a button that can no
// longer be pressed falls back to the main action, or to none.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

// The reference screen, for callers that have no window.
inline constexpr Vector2 kFocusScreen{1280.0f, 720.0f};

class ButtonFocus {
 public:
  // Once a frame, after the game has changed its screens, on a screen of `screen` pixels.
  void Update(const Engine& engine, Vector2 screen = kFocusScreen);
  // Moves to the next (+1) or previous (-1) pressable button, wrapping round.
  void Move(const Engine& engine, int direction, Vector2 screen = kFocusScreen);
  // Presses the focused button; false when there is none to press.
  bool Press();
  const Button* focused() const { return focused_.get(); }

 private:
  Handle<Button> focused_;
  Handle<Button> shownDefault_;  // the main action on screen last frame
};

// The scene's pressable buttons on a screen of `screen` pixels, in the order the UI draws them:
// those on the screen (a panel slid off its edge takes no focus), less those under a button that
// blocks what lies below (Button::blocksBelow).
std::vector<Button*> PressableButtons(const Engine& engine, Vector2 screen = kFocusScreen);

// Whether a button that blocks what lies below is on screen (an ad).
bool BlockerOnScreen(const Engine& engine, Vector2 screen = kFocusScreen);

// Presses the pressable cancel button (Button::cancel) on top, if there is one.
bool PressCancel(const Engine& engine, Vector2 screen = kFocusScreen);
