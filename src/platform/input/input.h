#pragma once
// Pointer, axes and keys for one frame: game code reads the engine's InputFrame through `Input`;
// a script drives it in headless runs and tests.
#include <array>
#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/input/input_frame.h"


// Drives input from code: press, hold, drag and release the pointer, press keys. Changes take
// effect at the next engine frame.
class ScriptedInput final : public InputSource {
 public:
  void PointerDown(const Vector2& at, int button = 0);
  void PointerMove(const Vector2& to);
  // Pointer movement without moving the pointer: a drag made by keys or a stick.
  void AddPointerDelta(const Vector2& delta) { extraDelta_ += delta; }
  void PointerUp(int button = 0);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void SetAxis(const std::string& name, float value);
  void Scroll(const Vector2& notches) { scroll_ += notches; }
  void SetScreenSize(const Vector2& size) { screen_ = size; }
  bool pointerHeld(int button = 0) const { return button >= 0 && button < InputFrame::kButtons && held_[button]; }
  const Vector2& pointer() const { return pointer_; }
  bool keyHeld(KeyCode key) const;

  void Poll(InputFrame& frame) override;

 private:
  std::array<bool, InputFrame::kButtons> held_{};
  std::array<bool, InputFrame::kButtons> pressedSincePoll_{};
  std::array<bool, InputFrame::kButtons> releasedSincePoll_{};
  Vector2 pointer_{0.0f};
  Vector2 polledPointer_{0.0f};
  Vector2 extraDelta_{0.0f};
  Vector2 scroll_{0.0f};
  std::array<bool, InputFrame::kKeys> keys_{};
  std::array<bool, InputFrame::kKeys> keyPressedSincePoll_{};
  std::array<bool, InputFrame::kKeys> keyReleasedSincePoll_{};
  std::map<std::string, float> axes_;
  Vector2 screen_{1280.0f, 720.0f};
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
  static bool GetKeyUp(KeyCode key);
  static Vector2 screenSize();
};
