#pragma once
// Pointer, axes and keys for one frame: game code reads the engine's InputFrame through `Input`;
// a script drives it in headless runs and tests.
#include <array>
#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/core/input_frame.h"


// Drives input from code: press, hold, drag and release the pointer, press keys. Changes take
// effect at the next engine frame.
class ScriptedInput final : public InputSource {
 public:
  void PointerDown(const Vector2& at, int button = 0);
  void PointerMove(const Vector2& to);
  // Pointer movement without moving the pointer: a drag made by keys or a stick.
  void AddPointerDelta(const Vector2& delta) { s_.extraDelta += delta; }
  void PointerUp(int button = 0);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void SetAxis(const std::string& name, float value);
  void Scroll(const Vector2& notches) { s_.scroll += notches; }
  void SetScreenSize(const Vector2& size) { s_.screen = size; }
  bool pointerHeld(int button = 0) const { return button >= 0 && button < InputFrame::kButtons && s_.held[button]; }
  const Vector2& pointer() const { return s_.pointer; }
  bool keyHeld(KeyCode key) const;

  void Poll(InputFrame& frame) override;

  // Everything the source holds between polls: what a recording keeps so that a replay polls
  // the same frames.
  struct State {
    std::array<bool, InputFrame::kButtons> held{};
    std::array<bool, InputFrame::kButtons> pressedSincePoll{};
    std::array<bool, InputFrame::kButtons> releasedSincePoll{};
    Vector2 pointer{0.0f};
    Vector2 polledPointer{0.0f};
    Vector2 extraDelta{0.0f};
    Vector2 scroll{0.0f};
    std::array<bool, InputFrame::kKeys> keys{};
    std::array<bool, InputFrame::kKeys> keyPressedSincePoll{};
    std::array<bool, InputFrame::kKeys> keyReleasedSincePoll{};
    std::map<std::string, float> axes;
    Vector2 screen{1280.0f, 720.0f};
  };
  const State& state() const { return s_; }
  void Restore(const State& state) { s_ = state; }

 private:
  State s_;
};

// The game's input calls. "Mouse X"/"Mouse Y" are the pointer's movement this frame (pixels ×
// 0.1); "Horizontal"/"Vertical" come from A/D and W/S or the arrow keys, or from a named axis a
// source sets (the on-screen joystick).
struct Input {
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static Vector2 mouseScrollDelta();
  static float GetAxis(const std::string& name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static Vector2 screenSize();
};
