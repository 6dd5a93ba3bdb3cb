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
}  // namespace

bool RunWindowLoop(Engine& engine, ScriptedInput& input, const WindowOptions& windowOptions,
                   const WindowLoopOptions& options, WindowLoopReport& report, std::string& error) {
  std::unique_ptr<Window> window = Window::Open(windowOptions, error);
  if (!window) return false;
  std::unique_ptr<Renderer> renderer = Renderer::Create(error);
  if (!renderer) return false;
  std::unique_ptr<ImGuiUi> ui = ImGuiUi::Create(window->nativeHandle(), window->glContext(), error);
  if (!ui) return false;
  engine.SetInputSource(&input);
  SdlAudio audio;
  audio.Open();
  FocusPause pause(engine, audio);
  PointerRouter router;
  bool showStats = options.stats;
  renderer->SetMeasuring(showStats);
  double frameMsSum = 0.0, renderMsSum = 0.0, smoothedMs = 0.0;

  Clock::time_point last = Clock::now();
  for (int frame = 0; options.maxFrames <= 0 || frame < options.maxFrames; ++frame) {
    const Clock::time_point frameStart = Clock::now();
    const WindowEvents events = window->Pump(input);
    if (events.quit) break;
    if (events.focused) pause.Set(*events.focused);
    const Vector2 size = window->drawableSize();
    bool screenshot = false;
    for (KeyCode key : events.keysDown) {
      if (key == KeyCode::F11) window->ToggleFullscreen();
      if (key == KeyCode::F12) screenshot = true;
      if (key == KeyCode::F3) renderer->SetDebugRays(!renderer->debugRays());
      if (key == KeyCode::F2) renderer->SetMeasuring(showStats = !showStats);
      router.Key(key);
    }
    router.Type(events.text);
    for (const Vector2& at : events.pointerDowns) router.PointerDown(engine, at, size);
    router.PointerMove(input.pointer(), size);
    for (const Vector2& at : events.pointerUps) router.PointerUp(at, size);
    if (options.beforeFrame) options.beforeFrame(frame);

    const float seconds = std::chrono::duration<float>(frameStart - last).count();
    last = frameStart;
    engine.Frame(std::min(seconds, kLongestFrame));
    engine.DrawGUI();

    renderer->Render(engine, size);
    const RenderStats& stats = renderer->stats();
    std::string line;
    if (showStats) {
      line = Str("draw calls ", stats.drawCalls, " + ui ", ui->drawCalls(), "   render ", Ms(stats.renderMs),
                 " ms   frame ", Ms(smoothedMs), " ms   shapes ", stats.drawn, " of ", stats.instances);
    }
    ui->Draw(engine, {size, router.focusedField(), line});
    std::string shotPath;
    if (screenshot && WriteScreenshot(options.screenshotDir, report.screenshots + 1, size, shotPath)) ++report.screenshots;
    window->Present();
    window->ApplyCursor();

    report.frames = frame + 1;
    report.maxDrawCalls = std::max(report.maxDrawCalls, stats.drawCalls);
    report.maxUiDrawCalls = std::max(report.maxUiDrawCalls, ui->drawCalls());
    renderMsSum += stats.renderMs;

    // Hold the target frame rate (vsync may already have).
    const int target = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : kFrameRateCap;
    const Clock::time_point due = frameStart + std::chrono::microseconds(1000000 / std::max(target, 1));
    std::this_thread::sleep_until(due);
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
    frameMsSum += frameMs;
    smoothedMs += (frameMs - smoothedMs) * 0.1;
  }
  if (report.frames > 0) {
    report.meanFrameMs = frameMsSum / report.frames;
    report.meanRenderMs = renderMsSum / report.frames;
  }
  audio.Close();
  engine.SetInputSource(nullptr);
  return true;
}
