#include "platform/window/window_loop.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/audio/sdl_audio.h"
#include "platform/core/log.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/ui/imgui_ui.h"
#include "platform/window/focus_pause.h"
#include "platform/window/pointer_router.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kLongestFrame = 0.1f;  // a stall (a drag of the window, a breakpoint) counts as this
constexpr int kFrameRateCap = 240;     // without a target and without vsync, do not spin a core

// Milliseconds as the stats line shows them: one decimal.
std::string Ms(double ms) { return FloatText(std::round(static_cast<float>(ms) * 10.0f) / 10.0f); }

std::string ScreenshotPath(const std::string& dir, int index) {
  const std::time_t now = std::time(nullptr);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return (std::filesystem::path(dir) / Str("crumble-", stamp, "-", index, ".png")).string();
}

bool WriteScreenshot(const std::string& dir, int index, const Vector2& size, std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  path = ScreenshotPath(dir, index);
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  std::string error;
  if (ec || !WritePng(path, w, h, ReadFramebuffer(w, h), error)) {
    Log::Write(LogLevel::Error, Str("screenshot not written: ", ec ? ec.message() : error));
    return false;
  }
  Log::Write(LogLevel::Info, Str("screenshot written: ", path));
  return true;
}
// The loop's state and its steps. One frame reads as the list of its steps; each concern of the
// window (focus, developer keys, routing to the game, drawing, screenshots, pacing) is one step.
class WindowLoop {
 public:
  WindowLoop(Engine& engine, ScriptedInput& input, const WindowLoopOptions& options, WindowLoopReport& report)
      : engine_(engine), input_(input), options_(options), report_(report), pause_(engine, audio_),
        showStats_(options.stats) {}

  // The window, the renderer and the UI; false with `error` when one cannot start.
  bool Open(const WindowOptions& windowOptions, std::string& error) {
    window_ = Window::Open(windowOptions, error);
    if (!window_) return false;
    renderer_ = Renderer::Create(error);
    if (!renderer_) return false;
    ui_ = ImGuiUi::Create(window_->nativeHandle(), window_->glContext(), error);
    if (!ui_) return false;
    engine_.SetInputSource(&input_);
    audio_.Open();
    renderer_->SetMeasuring(showStats_);
    last_ = Clock::now();
    opened_ = true;
    return true;
  }

  void Run() {
    for (int frame = 0; options_.maxFrames <= 0 || frame < options_.maxFrames; ++frame) {
      if (!Frame(frame)) break;
    }
    if (report_.frames > 0) {
      report_.meanFrameMs = frameMsSum_ / report_.frames;
      report_.meanRenderMs = renderMsSum_ / report_.frames;
    }
  }

  ~WindowLoop() {
    if (!opened_) return;
    audio_.Close();
    engine_.SetInputSource(nullptr);
  }

 private:
  // One frame; false when the window was closed.
  bool Frame(int frame) {
    const Clock::time_point start = Clock::now();
    const WindowEvents events = window_->Pump(input_);
    if (events.quit) return false;
    size_ = window_->drawableSize();
    FollowFocus(events);
    DeveloperKeys(events);
    RouteToGame(events);
    if (options_.beforeFrame) options_.beforeFrame(frame);
    StepEngine(start);
    Draw();
    SaveScreenshot();
    window_->Present();
    window_->ApplyCursor();
    Measure(frame);
    HoldFrameRate(start);
    return true;
  }

  // Losing the focus pauses the game until it comes back.
  void FollowFocus(const WindowEvents& events) {
    if (events.focused) pause_.Set(*events.focused);
  }

  // F11 full screen, F12 screenshot (after this frame is drawn), F3 debug rays, F2 statistics.
  void DeveloperKeys(const WindowEvents& events) {
    for (KeyCode key : events.keysDown) {
      if (key == KeyCode::F11) window_->ToggleFullscreen();
      if (key == KeyCode::F12) screenshotWanted_ = true;
      if (key == KeyCode::F3) renderer_->SetDebugRays(!renderer_->debugRays());
      if (key == KeyCode::F2) renderer_->SetMeasuring(showStats_ = !showStats_);
    }
  }

  // Keys, typed text and the pointer to the UI and the game.
  void RouteToGame(const WindowEvents& events) {
    for (KeyCode key : events.keysDown) router_.Key(key);
    router_.Type(events.text);
    for (const Vector2& at : events.pointerDowns) router_.PointerDown(engine_, at, size_);
    router_.PointerMove(input_.pointer(), size_);
    for (const Vector2& at : events.pointerUps) router_.PointerUp(at, size_);
  }

  // The real time since the last frame, a stall counting as kLongestFrame.
  void StepEngine(Clock::time_point start) {
    const float seconds = std::chrono::duration<float>(start - last_).count();
    last_ = start;
    engine_.Frame(std::min(seconds, kLongestFrame));
    engine_.DrawGUI();
  }

  // The 3-D scene, then the UI with the statistics line when it is on.
  void Draw() {
    renderer_->Render(engine_, size_);
    ui_->Draw(engine_, {size_, router_.focusedField(), StatsLine()});
  }

  std::string StatsLine() const {
    if (!showStats_) return "";
    const RenderStats& stats = renderer_->stats();
    return Str("draw calls ", stats.drawCalls, " + ui ", ui_->drawCalls(), "   render ", Ms(stats.renderMs),
               " ms   frame ", Ms(smoothedMs_), " ms   shapes ", stats.drawn, " of ", stats.instances);
  }

  // The frame just drawn, before it is presented.
  void SaveScreenshot() {
    if (!screenshotWanted_) return;
    screenshotWanted_ = false;
    std::string path;
    if (WriteScreenshot(options_.screenshotDir, report_.screenshots + 1, size_, path)) ++report_.screenshots;
  }

  void Measure(int frame) {
    const RenderStats& stats = renderer_->stats();
    report_.frames = frame + 1;
    report_.maxDrawCalls = std::max(report_.maxDrawCalls, stats.drawCalls);
    report_.maxUiDrawCalls = std::max(report_.maxUiDrawCalls, ui_->drawCalls());
    renderMsSum_ += stats.renderMs;
  }

  // Holds the target frame rate (vsync may already have), then counts the whole frame.
  void HoldFrameRate(Clock::time_point start) {
    const int target = engine_.targetFrameRate() > 0 ? engine_.targetFrameRate() : kFrameRateCap;
    std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 / std::max(target, 1)));
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    frameMsSum_ += frameMs;
    smoothedMs_ += (frameMs - smoothedMs_) * 0.1;
  }

  Engine& engine_;
  ScriptedInput& input_;
  const WindowLoopOptions& options_;
  WindowLoopReport& report_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<ImGuiUi> ui_;
  SdlAudio audio_;
  FocusPause pause_;
  PointerRouter router_;
  Vector2 size_{0.0f};
  bool opened_ = false;
  bool showStats_;
  bool screenshotWanted_ = false;
  Clock::time_point last_;
  double frameMsSum_ = 0.0, renderMsSum_ = 0.0, smoothedMs_ = 0.0;
};
}  // namespace

bool RunWindowLoop(Engine& engine, ScriptedInput& input, const WindowOptions& windowOptions,
                   const WindowLoopOptions& options, WindowLoopReport& report, std::string& error) {
  WindowLoop loop(engine, input, options, report);
  if (!loop.Open(windowOptions, error)) return false;
  loop.Run();
  return true;
}
