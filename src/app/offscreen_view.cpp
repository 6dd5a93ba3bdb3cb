/*
 * Opens a hidden window for its GL context and draws into a separate target of the requested size.
 * Open builds the parts in order of dependence; Render fills the target, and Save reads it back.
 */
#include "app/offscreen_view.h"

#include "platform/core/engine.h"

std::unique_ptr<OffscreenView> OffscreenView::Open(int width, int height, std::string& error) {
  std::unique_ptr<OffscreenView> view(new OffscreenView());
  UiFontAtlas fonts = UiFontAtlas::Start();
  view->window_ = Window::Open({.width = 64, .height = 64, .offscreen = true}, error);
  if (view->window_) view->renderer_ = Renderer::Create(error);
  if (view->renderer_)
    view->ui_ = ImGuiUi::Create(view->window_->nativeHandle(), view->window_->glContext(), std::move(fonts), error);
  if (view->ui_) view->target_ = RenderTarget::Create(width, height, error);
  // Each step above is skipped once an earlier one failed, so a missing target covers every
  // failure.
  if (!view->target_) return nullptr;
  return view;
}

Vector2 OffscreenView::size() const {
  return {static_cast<float>(target_->width()), static_cast<float>(target_->height())};
}

void OffscreenView::Render(Engine& engine, const PanelView* panel) {
  target_->Bind();
  engine.DrawGUI();
  renderer_->Render(engine, size());
  ui_->Draw(engine, {.screen = size(), .panel = panel});
  rendered_ = true;
}

bool OffscreenView::Save(const std::string& path, std::string& error) const {
  return WritePng(path, target_->width(), target_->height(), ReadFramebuffer(target_->width(), target_->height()),
                  error);
}

TextWidth OffscreenView::textWidth() const {
  if (!rendered_) return ApproximateTextWidth;
  // The function keeps a bare pointer to the UI, so it must not be used after this view is
  // destroyed.
  return [ui = ui_.get()](const std::string& text, float size) { return ui->TextWidth(text, size); };
}
