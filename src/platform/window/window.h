#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. Its events become the input of a
// ScriptedInput (pointer in pixels with the origin bottom left, keys as KeyCodes, the first
// touch as the pointer). An offscreen window needs no display (SDL's offscreen driver over
// EGL) and is what screenshots render with. Game code never sees SDL: this header carries none.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/window/gamepad.h"

struct WindowOptions {
  std::string title = "crumble";
  int width = 1280;
  int height = 720;
  bool offscreen = false;  // no display needed; nothing is shown
  bool vsync = true;
  bool fullscreen = false;
  std::string iconPath;  // a PNG the window carries as its icon; none when empty or unreadable
};

// What happened since the last Pump that the loop itself acts on.
struct WindowEvents {
  bool quit = false;
  std::optional<bool> focused;     // the window gained (true) or lost (false) the focus
  std::vector<KeyCode> keysDown;   // keys that went down, in order
  std::vector<Vector2> pointerDowns;  // primary presses, pixels (origin bottom left)
  std::vector<Vector2> pointerUps;
  std::string text;                // typed text, UTF-8
  std::vector<PadButton> padButtonsDown;  // gamepad buttons that went down, in order
  bool mouseUsed = false;          // the mouse moved or was pressed
  bool hidden = false;             // the window went out of sight (minimised, the page's tab hidden)
};

class Window {
 public:
  // Nullptr with a message when there is no display, or no OpenGL 3.3 context to be had.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Reads the pending events into `input` and returns the ones the loop acts on.
  WindowEvents Pump(ScriptedInput& input);
  void Present();
  Vector2 drawableSize() const;
  Vector2 windowSize() const;  // in the system's points (high-DPI screens draw more pixels)
  // Full screen at the desktop's resolution, or back to the window's own size and place.
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void SetVsync(bool on);
  // The left stick of the gamepad in use (x right, y up, -1..1 each); zero without one.
  Vector2 stick() const;
  bool gamepadConnected() const { return gamepad_ && gamepad_->connected(); }
  // Applies the cursor state the game asked for (lock, visibility).
  void ApplyCursor();

  void* nativeHandle() const { return window_; }  // SDL_Window*
  void* glContext() const { return context_; }    // SDL_GLContext

 private:
  Window() = default;
  Vector2 ToPixels(int x, int y) const;

  void* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool fullscreen_ = false;
  bool coveringByHand_ = false;  // full screen without a window manager: a borderless window
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
  std::unique_ptr<Gamepad> gamepad_;  // none offscreen
  bool locked_ = false;
  Vector2 lockedPointer_{0.0f};
  // The finger that is the pointer (down first, while no other was); the others are ignored.
  std::optional<int64_t> finger_;
};
