#pragma once
// Keys and a gamepad's stick steer the player as a pointer drag would: while one of them points
// somewhere, the primary pointer button counts as held and the pointer moves that way across
// the screen, so both player builds see the drag they were written for (their turn rates, their
// run and their automatic jumps unchanged). Letting go releases the button, as lifting the
// finger does. Backend-free: the window feeds it keys and a stick it has read.
#include "platform/core/math.h"
#include "platform/input/input.h"

// What the player last steered or pressed with (the hint names it).
enum class InputDevice { Mouse, Keys, Gamepad };

struct SteerKeys {
  bool up = false, down = false, left = false, right = false;
};

class DragSteering {
 public:
  static constexpr float kStickDeadZone = 0.25f;  // of full tilt; a resting stick drifts below it
  static constexpr float kDragSpeed = 0.5f;       // screen heights a second at full tilt
  // A drag exactly along one screen axis neither turns the player nor sets its velocity: the
  // game wants both axes moving. A hand on a mouse never drags perfectly straight; the keys get
  // this much of a sideways component so Right alone turns the player right.
  static constexpr float kCrossFraction = 0.001f;

  // The direction (x right, y up, length 0 to 1) the keys and the stick (x right, y up, -1..1
  // each) point in; keys and stick add up. Zero when neither steers.
  static Vector2 Direction(const SteerKeys& keys, const Vector2& stick);
  // The pointer movement, pixels with y up, that `direction` stands for over `seconds` of real
  // time on a screen `screenHeight` pixels tall. Never exactly 0 on one axis only.
  static Vector2 Drag(const Vector2& direction, float seconds, float screenHeight);

  // The arrow keys and W A S D held in `input`.
  static SteerKeys HeldKeys(const ScriptedInput& input);

  // Feeds one frame's drag to `input`: presses the primary button when steering starts (unless
  // the mouse holds it already), moves the pointer, releases the button when steering stops.
  void Apply(const Vector2& drag, ScriptedInput& input);
  // One frame of `seconds` steered by the keys held in `input` and by `stick`, on a screen
  // `screenHeight` pixels tall: what the window, a replay and a script all do.
  void Steer(ScriptedInput& input, const Vector2& stick, float seconds, float screenHeight) {
    Apply(Drag(Direction(HeldKeys(input), stick), seconds, screenHeight), input);
  }
  // Stops steering now (focus lost, gamepad unplugged, pause opened).
  void Release(ScriptedInput& input) { Apply(Vector2(0.0f), input); }
  bool steering() const { return pressing_; }

 private:
  bool pressing_ = false;
};
