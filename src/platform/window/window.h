#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. Its events become the input of a
// ScriptedInput (pointer in pixels with the origin bottom left, keys as KeyCodes, the first
// touch as the pointer). An offscreen window needs no display (SDL's offscreen driver over
// EGL) and is what screenshots render with. Game code never sees SDL: this header carries none.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

struct WindowOptions {
  std::string title = "crumble";
  int width = 1280;
  int height = 720;
  bool offscreen = false;  // no display needed; nothing is shown
  bool vsync = true;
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
  void ToggleFullscreen();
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
  bool locked_ = false;
  Vector2 lockedPointer_{0.0f};
};
