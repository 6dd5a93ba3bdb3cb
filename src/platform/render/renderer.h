#pragma once
// The forward renderer: draws the scene's renderers, lava, sky, shadows and debug rays into
// the current GL framebuffer. It needs a current OpenGL 3.3 core context (the window's or an
// offscreen one); this header itself carries no GL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

class Engine;

struct RenderStats {
  int drawCalls = 0;       // draw calls of the last frame's scene (the UI counts its own)
  size_t instances = 0;    // shapes in the scene
  size_t drawn = 0;        // of those, the ones in the camera's view (the rest are culled)
  double renderMs = 0.0;   // time of the last Render, GPU work included when measuring
  // Pixels of the last frame where the camera's focus is the nearest surface (counted by
  // drawing it again against the frame's depth); -1 when the camera has no focus or the count
  // is off.
  long focusPixels = -1;
};

class Renderer {
 public:
  // Nullptr with a message in `error` when the context is not OpenGL 3.3 or a program fails.
  static std::unique_ptr<Renderer> Create(std::string& error);
  virtual ~Renderer() = default;

  // Draws `engine`'s scene on a framebuffer of `size` pixels.
  virtual void Render(const Engine& engine, const Vector2& size) = 0;
  // Debug rays recorded by physics (DrawRay) are drawn while on.
  virtual void SetDebugRays(bool on) = 0;
  virtual bool debugRays() const = 0;
  // Waits for the GPU at the end of each frame so renderMs holds the whole cost.
  virtual void SetMeasuring(bool on) = 0;
  // Counts focusPixels each frame while on (off at first): the count waits for the frame drawn
  // so far, in the middle of the frame.
  virtual void SetCountingFocus(bool on) = 0;
  virtual const RenderStats& stats() const = 0;
};

// The pixels of the current read framebuffer, RGBA, rows from the bottom up.
std::vector<uint8_t> ReadFramebuffer(int width, int height);
