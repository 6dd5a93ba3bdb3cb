#pragma once
// The game drawn offscreen (no display needed) at a fixed size: the 3-D scene, the overlay
// drawing and the UI, as the window would show them. `crumble screenshot` and `crumble run`
// render through it.
#include <memory>
#include <string>

#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/ui/imgui_ui.h"
#include "platform/ui/world_labels.h"
#include "platform/window/window.h"

class Engine;
struct PanelView;

class OffscreenView {
 public:
  // Nullptr with a message when no renderer can start (no OpenGL 3.3, a size beyond the GPU).
  static std::unique_ptr<OffscreenView> Open(int width, int height, std::string& error);

  // Draws the current frame of `engine`, with the window's own `panel` over it if one is given.
  void Render(Engine& engine, const PanelView* panel = nullptr);
  // Writes the last drawn frame as a PNG; false with `error` naming the path.
  bool Save(const std::string& path, std::string& error) const;

  Renderer& renderer() { return *renderer_; }
  const Renderer& renderer() const { return *renderer_; }
  ImGuiUi& ui() { return *ui_; }
  Vector2 size() const;
  bool rendered() const { return rendered_; }
  // Text widths in the UI's own font once a frame has been drawn, else an approximation.
  TextWidth textWidth() const;

 private:
  OffscreenView() = default;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<ImGuiUi> ui_;
  std::unique_ptr<RenderTarget> target_;
  bool rendered_ = false;
};
