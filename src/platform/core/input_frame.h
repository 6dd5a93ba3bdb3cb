#pragma once
// Pointer, axes and keys for one frame. A source (the window, or a script in headless runs and
// tests) fills the engine's InputFrame in its input phase.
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
  Vector2 scrollDelta{0.0f};   // mouse wheel notches this frame (y > 0: away from the user)
  std::array<bool, kKeys> keyHeld{};
  std::array<bool, kKeys> keyDown{};
  std::array<bool, kKeys> keyUp{};
  std::map<std::string, float> axes;  // extra named axes a source sets directly
  Vector2 screenSize{1280.0f, 720.0f};

  // Clears the one-frame edges, keeps what is held.
  void BeginFrame() {
    down.fill(false);
    up.fill(false);
    keyDown.fill(false);
    keyUp.fill(false);
    pointerDelta = Vector2(0.0f);
    scrollDelta = Vector2(0.0f);
  }
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Writes this frame's input into `frame` (already cleared of last frame's edges).
  virtual void Poll(InputFrame& frame) = 0;
};
