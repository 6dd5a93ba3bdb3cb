/*
 * Joins the window, the renderer and the ImGui UI into the display that the window loop draws on.
 * OpenWindowDisplay hands the object out only once all three have started, so the other methods
 * use their pointers without a check. Draw runs the renderer first and the UI over it; Screenshot
 * reads the framebuffer back, so it comes after Draw.
 */
#include "platform/window/display.h"

#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/core/log.h"
#include "platform/render/render_target.h"

namespace {
// The local time goes down to the second only, so `index` is what keeps two shots of the same
// second apart.
std::string ScreenshotPath(const std::string& dir, int index) {
  const std::time_t now = std::time(nullptr);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return (std::filesystem::path(dir) / Str("crumble-", stamp, "-", index, ".png")).string();
}

class WindowDisplay final : public Display {
 public:
  bool Open(const WindowOptions& options, std::string& error) {
    UiFontAtlas fonts = UiFontAtlas::Start();
    window_ = Window::Open(options, error);
    // Each failure returns at once and leaves the later members null; OpenWindowDisplay then
    // destroys the object with whatever had started.
    if (!window_) return false;
    renderer_ = Renderer::Create(error);
    if (!renderer_) return false;
    ui_ = ImGuiUi::Create(window_->nativeHandle(), window_->glContext(), std::move(fonts), error);
    return ui_ != nullptr;
  }

  WindowEvents Pump(ScriptedInput& input) override { return window_->Pump(input); }
  Vector2 drawableSize() const override { return window_->drawableSize(); }
  Vector2 windowSize() const override { return window_->windowSize(); }
  Vector2 stick() const override { return window_->stick(); }
  bool fullscreen() const override { return window_->fullscreen(); }
  void SetFullscreen(bool on) override { window_->SetFullscreen(on); }
  void SetVsync(bool on) override { window_->SetVsync(on); }

  Renderer& renderer() override { return *renderer_; }
  void Draw(const Engine& engine, const Vector2& size, const UiFrame& frame) override {
    renderer_->Render(engine, size);
    ui_->Draw(engine, frame);
  }
  int uiDrawCalls() const override { return ui_->drawCalls(); }

  bool Screenshot(const std::string& dir, int index, const Vector2& size) override {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = ScreenshotPath(dir, index);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::string error;
    // `ec` is tested first: without the directory nothing is read or written, and the log takes
    // its reason from `ec` because `error` is still empty. A directory that already exists is no
    // error.
    if (ec || !WritePng(path, w, h, ReadFramebuffer(w, h), error)) {
      Log::Write(LogLevel::Error, Str("screenshot not written: ", ec ? ec.message() : error));
      return false;
    }
    Log::Write(LogLevel::Info, Str("screenshot written: ", path));
    return true;
  }

  void Present() override {
    window_->Present();
    window_->ApplyCursor();
  }
#ifdef __EMSCRIPTEN__
  void HoldUntil(Clock::time_point) override {}  // the browser calls each frame at the display's rate
#else
  // A time already past returns at once, so a late frame is not delayed further.
  void HoldUntil(Clock::time_point until) override { std::this_thread::sleep_until(until); }
#endif

 private:
  // The UI and the renderer go before the window and its GL context.
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<ImGuiUi> ui_;
};
}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(const WindowOptions& options, std::string& error) {
  auto display = std::make_unique<WindowDisplay>();
  if (!display->Open(options, error)) return nullptr;
  return display;
}
