#pragma once
// Pointer, axes and keys for one frame. A source (the window, or a script in headless runs and
// tests) fills an InputFrame in the engine's input phase; game code reads it through `Input`.
#include <array>
#include <map>
#include <string>

#include "platform/core/math.h"

enum class KeyCode {
  None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl,
  UpArrow, DownArrow, LeftArrow, RightArrow, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

struct InputFrame {
  static constexpr int kButtons = 3;
  static constexpr int kKeys = static_cast<int>(KeyCode::Count);
  // Pointer buttons: held now, went down this frame, went up this frame.
  std::array<bool, kButtons> held{};
  std::array<bool, kButtons> down{};
  std::array<bool, kButtons> up{};
  Vector2 pointer{0.0f};       // pixels, origin bottom left (as screen coordinates are)
  Vector2 pointerDelta{0.0f};  // pixels moved since the last frame
  std::array<bool, kKeys> keyHeld{};
  std::array<bool, kKeys> keyDown{};
  std::array<bool, kKeys> keyUp{};
  std::map<std::string, float> axes;  // extra named axes a source sets directly
  Vector2 screenSize{1280.0f, 720.0f};

  // Clears the one-frame edges, keeps what is held.
  void BeginFrame();
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Writes this frame's input into `frame` (already cleared of last frame's edges).
  virtual void Poll(InputFrame& frame) = 0;
};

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
  void SetScreenSize(const Vector2& size) { screen_ = size; }
  bool pointerHeld(int button = 0) const { return button >= 0 && button < InputFrame::kButtons && held_[button]; }
  const Vector2& pointer() const { return pointer_; }

  void Poll(InputFrame& frame) override;

 private:
  std::array<bool, InputFrame::kButtons> held_{};
  std::array<bool, InputFrame::kButtons> pressedSincePoll_{};
  std::array<bool, InputFrame::kButtons> releasedSincePoll_{};
  Vector2 pointer_{0.0f};
  Vector2 polledPointer_{0.0f};
  Vector2 extraDelta_{0.0f};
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
  static float GetAxis(const std::string& name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static Vector2 screenSize();
};
