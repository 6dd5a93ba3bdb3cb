#pragma once
// What the window loop shows its frames on and reads the player's events from: the game's window
// with its renderer and UI (OpenWindowDisplay), or the null display, which has no events, no size
// and shows nothing, for a recorded session played again without a window.
#include <chrono>
#include <memory>
#include <string>

#include "platform/render/renderer.h"
#include "platform/ui/imgui_ui.h"
#include "platform/window/window.h"

class Display {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~Display() = default;

  // The events since the last frame, the pointer and keys going into `input`.
  virtual WindowEvents Pump(ScriptedInput& input) = 0;
  virtual Vector2 drawableSize() const = 0;
  virtual Vector2 windowSize() const = 0;  // in the system's points
  virtual Vector2 stick() const = 0;       // the gamepad's left stick
  virtual bool fullscreen() const = 0;
  virtual void SetFullscreen(bool on) = 0;
  virtual void SetVsync(bool on) = 0;

  virtual Renderer& renderer() = 0;
  // The scene, then the UI over it, on a framebuffer of `size` pixels.
  virtual void Draw(const Engine& engine, const Vector2& size, const UiFrame& frame) = 0;
  virtual int uiDrawCalls() const = 0;
  // The frame just drawn as a PNG in `dir`; false (logged) when it cannot be written.
  virtual bool Screenshot(const std::string& dir, int index, const Vector2& size) = 0;
  // Shows the frame drawn and applies the cursor state the game asked for.
  virtual void Present() = 0;
  // Holds the frame until `until` (a display that shows nothing does not wait).
  virtual void HoldUntil(Clock::time_point until) = 0;
};

// The window, its renderer and its UI; nullptr with `error` when one of them cannot start.
std::unique_ptr<Display> OpenWindowDisplay(const WindowOptions& options, std::string& error);

// No window: no events, a size of zero, nothing drawn and no waiting.
class NullDisplay final : public Display {
 public:
  WindowEvents Pump(ScriptedInput&) override { return {}; }
  Vector2 drawableSize() const override { return Vector2(0.0f); }
  Vector2 windowSize() const override { return Vector2(0.0f); }
  Vector2 stick() const override { return Vector2(0.0f); }
  bool fullscreen() const override { return false; }
  void SetFullscreen(bool) override {}
  void SetVsync(bool) override {}

  Renderer& renderer() override { return renderer_; }
  void Draw(const Engine&, const Vector2&, const UiFrame&) override {}
  int uiDrawCalls() const override { return 0; }
  bool Screenshot(const std::string&, int, const Vector2&) override { return false; }
  void Present() override {}
  void HoldUntil(Clock::time_point) override {}

 private:
  // Draws nothing and counts nothing.
  class NullRenderer final : public Renderer {
   public:
    void Render(const Engine&, const Vector2&) override {}
    void SetDebugRays(bool on) override { debugRays_ = on; }
    bool debugRays() const override { return debugRays_; }
    void SetMeasuring(bool) override {}
    void SetCountingFocus(bool) override {}
    const RenderStats& stats() const override { return stats_; }

   private:
    bool debugRays_ = false;
    RenderStats stats_;
  };
  NullRenderer renderer_;
};
