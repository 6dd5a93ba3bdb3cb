#include "platform/window/window_loop.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "platform/audio/sdl_audio.h"
#include "platform/core/log.h"
#include "platform/core/tick_clock.h"
#include "platform/input/drag_steering.h"
#include "platform/ui/button_focus.h"
#include "platform/window/display.h"
#include "platform/window/game_pause.h"
#include "platform/window/pointer_router.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kStableFramesToSave = 60;  // a window size held this long is the player's choice

double SteadySeconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// Events read while no tick was due join the ones read after them.
void Append(WindowEvents& into, WindowEvents&& more) {
  into.quit = into.quit || more.quit;
  if (more.focused) into.focused = more.focused;
  into.keysDown.insert(into.keysDown.end(), more.keysDown.begin(), more.keysDown.end());
  into.pointerDowns.insert(into.pointerDowns.end(), more.pointerDowns.begin(), more.pointerDowns.end());
  into.pointerUps.insert(into.pointerUps.end(), more.pointerUps.begin(), more.pointerUps.end());
  into.text += more.text;
  into.padButtonsDown.insert(into.padButtonsDown.end(), more.padButtonsDown.begin(), more.padButtonsDown.end());
  into.mouseUsed = into.mouseUsed || more.mouseUsed;
  into.hidden = into.hidden || more.hidden;
}

// The menu input a key or a gamepad button stands for, if any.
std::optional<MenuInput> MenuInputOf(KeyCode key) {
  switch (key) {
    case KeyCode::UpArrow: case KeyCode::W: return MenuInput::Up;
    case KeyCode::DownArrow: case KeyCode::S: return MenuInput::Down;
    case KeyCode::LeftArrow: case KeyCode::A: return MenuInput::Left;
    case KeyCode::RightArrow: case KeyCode::D: return MenuInput::Right;
    case KeyCode::Return: case KeyCode::Space: return MenuInput::Activate;
    case KeyCode::Escape: case KeyCode::Backspace: return MenuInput::Back;
    default: return std::nullopt;
  }
}
std::optional<MenuInput> MenuInputOf(PadButton button) {
  switch (button) {
    case PadButton::DpadUp: return MenuInput::Up;
    case PadButton::DpadDown: return MenuInput::Down;
    case PadButton::DpadLeft: return MenuInput::Left;
    case PadButton::DpadRight: return MenuInput::Right;
    case PadButton::South: return MenuInput::Activate;
    case PadButton::East: case PadButton::Back: return MenuInput::Back;
    case PadButton::Start: return std::nullopt;
  }
  return std::nullopt;
}

// The hint of a window given none: no line.
class NoHint final : public WindowHint {
 public:
  bool Frame(bool, bool, InputDevice, DesktopSettings&) override { return false; }
  const std::string& text() const override { return text_; }

 private:
  std::string text_;
};

bool IsFunctionKey(KeyCode key) {
  return static_cast<int>(key) >= static_cast<int>(KeyCode::F1) && static_cast<int>(key) <= static_cast<int>(KeyCode::F12);
}

// Milliseconds as the stats line shows them: one decimal.
std::string Ms(double ms) { return FloatText(std::round(static_cast<float>(ms) * 10.0f) / 10.0f); }

// The loop's state and its steps. A drawn frame and a tick each read as the list of their steps;
// each concern of the window (focus, developer keys, routing to the game, drawing, screenshots,
// pacing) is one step.
class WindowLoop {
 public:
  WindowLoop(Engine& engine, ScriptedInput& input, const WindowLoopOptions& options, WindowLoopReport& report,
             std::unique_ptr<Display> display, std::function<double()> clock)
      : engine_(engine), input_(input), options_(options), report_(report), display_(std::move(display)),
        clock_(std::move(clock)), pause_(engine, audio_), menu_(options.menu),
        hint_(options.hint ? options.hint : &noHint_), settings_(options.settings), showStats_(options.stats) {}

  // The window's side: its input, the sound device and the vsync it was opened with.
  void Open(bool vsync) {
    engine_.SetInputSource(&input_);
    engine_.KeepDrawnPoses(true);
    audio_.Open();
    ApplyVolumes();
    vsync_ = vsync;
    const Vector2 points = display_->windowSize();
    Log::Write(LogLevel::Info, Str("window open: ", points.x, "x", points.y, display_->fullscreen() ? ", full screen" : ""));
    display_->renderer().SetMeasuring(showStats_);
    opened_ = true;
  }

  void Run() {
    for (int frame = 0; options_.maxFrames <= 0 || frame < options_.maxFrames; ++frame) {
      if (!Frame(frame)) break;
    }
    if (report_.frames > 0) {
      report_.meanFrameMs = frameMsSum_ / report_.frames;
      report_.meanRenderMs = renderMsSum_ / report_.frames;
    }
    if (!frameMs_.empty()) {
      const auto middle = frameMs_.begin() + static_cast<std::ptrdiff_t>(frameMs_.size() / 2);
      std::nth_element(frameMs_.begin(), middle, frameMs_.end());
      report_.medianFrameMs = *middle;
    }
  }

  // One frame of a loop someone else drives (the browser); false when it has ended.
  bool Step(int frame) { return (options_.maxFrames <= 0 || frame < options_.maxFrames) && Frame(frame); }

  ~WindowLoop() {
    engine_.SetDrawnBlend(1.0f);
    engine_.SetDrawnDeltaTime(std::nullopt);
    if (!opened_) return;
    audio_.Close();
    engine_.SetInputSource(nullptr);
    engine_.KeepDrawnPoses(false);
  }

 private:
  // One drawn frame and the ticks due by it; false when the window was closed, the player quit
  // or the recording played has ended.
  bool Frame(int frame) {
    const Clock::time_point start = Clock::now();
    const double now = clock_();
    if (!ReadWindow()) return false;
    const double drawnSeconds = frame == 0 ? 0.0 : now - lastClock_;
    const int due = ticks_.Advance(drawnSeconds);
    lastClock_ = now;
    if (frame > 0) engine_.SetDrawnDeltaTime(static_cast<float>(drawnSeconds));
    for (int i = 0; i < due; ++i) {
      if (!Tick()) return false;
    }
    report_.frames = frame + 1;
    FollowWindowSize();
    engine_.SetDrawnBlend(ticks_.blend());
    engine_.DrawGUI();
    Draw();
    SaveScreenshot();
    display_->Present();
    if (frame == 0) Log::Write(LogLevel::Info, "first frame shown");  // the scene has started: input reaches it
    Measure();
    HoldFrameRate(start);
    return true;
  }

  // One tick: one frame of the game, from its input to the engine's frame.
  bool Tick() {
    if (!ReadTickInput()) return false;
    const WindowEvents& events = in_.events;
    FollowFocus(events);
    DeveloperKeys(events);
    NoteInputDevice(events);
    if (!PauseMenuStep(events)) return false;
    RouteToGame(events);
    SteerWithKeysAndPad();
    if (options_.beforeFrame) options_.beforeFrame(report_.ticks);
    engine_.Frame(kTickSeconds);
    ++report_.ticks;
    ShowHintAndFocus();
    return true;
  }

  // The window's events since the last drawn frame, kept for the next tick (a replay reads the
  // window only to be closed). False when the window was closed.
  bool ReadWindow() {
    if (options_.playFrame) return !display_->Pump(unused_).quit;  // the player's own input is not played
    WindowEvents events = display_->Pump(input_);
    const bool quit = events.quit;
    Append(waiting_, std::move(events));
    size_ = display_->drawableSize();
    stick_ = display_->stick();
    return !quit;
  }

  // The tick's input: what the window gave since the tick before (and into the recording, if one
  // is made), or the next tick of a recording. False when the recording has ended.
  bool ReadTickInput() {
    if (options_.playFrame) {
      if (!options_.playFrame(in_, input_)) return false;
      size_ = in_.size;
    } else {
      in_.events = std::move(waiting_);
      waiting_ = {};
      in_.size = size_;
      in_.stick = stick_;
      if (options_.recordFrame) options_.recordFrame(in_, input_);
    }
    return true;
  }

  // Losing the focus pauses the game until it comes back.
  void FollowFocus(const WindowEvents& events) {
    if (!events.focused || *events.focused == pause_.focused()) return;
    pause_.SetFocused(*events.focused);
    Log::Write(LogLevel::Info, *events.focused ? "window in front again" : "window in the background: paused");
  }

  // F11 full screen, F12 screenshot (after this frame is drawn), F3 debug rays, F2 statistics.
  void DeveloperKeys(const WindowEvents& events) {
    Renderer& renderer = display_->renderer();
    for (KeyCode key : events.keysDown) {
      if (key == KeyCode::F11) {
        settings_.fullscreen = !display_->fullscreen();
        SettingsChanged();
      }
      if (key == KeyCode::F12) screenshotWanted_ = true;
      if (key == KeyCode::F3) renderer.SetDebugRays(!renderer.debugRays());
      if (key == KeyCode::F2) renderer.SetMeasuring(showStats_ = !showStats_);
    }
  }

  // What the player last used, for the steering hint.
  void NoteInputDevice(const WindowEvents& events) {
    if (events.mouseUsed) lastDevice_ = InputDevice::Mouse;
    for (KeyCode key : events.keysDown) {
      if (!IsFunctionKey(key)) lastDevice_ = InputDevice::Keys;
    }
    const bool stickMoved = glm::length(in_.stick) > DragSteering::kStickDeadZone;
    if (!events.padButtonsDown.empty() || stickMoved) lastDevice_ = InputDevice::Gamepad;
  }

  // Escape, P or the gamepad's start button opens and closes the pause menu; while it is open
  // keys, the gamepad and the pointer drive it. An ad on screen keeps the menu shut, and Escape
  // or the gamepad's east button press its close instead. False when the player quits.
  bool PauseMenuStep(const WindowEvents& events) {
    if (!menu_->open() && BlockerOnScreen(engine_, size_)) {
      const auto isBack = [](KeyCode key) { return key == KeyCode::Escape; };
      const auto padBack = [](PadButton button) { return button == PadButton::East; };
      if (std::any_of(events.keysDown.begin(), events.keysDown.end(), isBack) ||
          std::any_of(events.padButtonsDown.begin(), events.padButtonsDown.end(), padBack)) {
        PressCancel(engine_, size_);
      }
      pause_.Hold();
      return true;
    }
    // Out of sight, the game waits behind the pause menu (a hidden page gets no frames at all:
    // the menu is there when it comes back).
    if (events.hidden && !menu_->open()) OpenMenu();
    const bool typing = router_.focusedField() != nullptr;
    for (KeyCode key : events.keysDown) {
      if (!menu_->open() && !typing && (key == KeyCode::Escape || key == KeyCode::P)) {
        OpenMenu();
      } else if (menu_->open() && key == KeyCode::P) {
        CloseMenu();
      } else if (menu_->open()) {
        if (const auto input = MenuInputOf(key); input && !Obey(menu_->Navigate(*input, settings_))) return false;
      }
    }
    for (PadButton button : events.padButtonsDown) {
      if (button == PadButton::Start) {
        menu_->open() ? CloseMenu() : OpenMenu();
      } else if (menu_->open()) {
        if (const auto input = MenuInputOf(button); input && !Obey(menu_->Navigate(*input, settings_))) return false;
      }
    }
    if (menu_->open() && pause_.focused()) {
      if (events.mouseUsed) menu_->Hover(input_.pointer(), size_);
      for (const Vector2& at : events.pointerDowns) {
        if (!Obey(menu_->Click(at, size_, settings_))) return false;
      }
    }
    pause_.Hold();
    return true;
  }

  void OpenMenu() {
    menu_->Open();
    pause_.SetMenuOpen(true);
    steering_.Release(input_);
    Log::Write(LogLevel::Info, "pause menu open");
  }
  void CloseMenu() {
    menu_->Close();
    pause_.SetMenuOpen(false);
    Log::Write(LogLevel::Info, "pause menu closed");
  }

  // Carries out what the menu asked for; false to quit.
  bool Obey(PauseCommand command) {
    if (command == PauseCommand::Quit) {
      Log::Write(LogLevel::Info, "quit from the pause menu");
      return false;
    }
    if (command == PauseCommand::Resume) CloseMenu();
    if (command == PauseCommand::Changed) SettingsChanged();
    return true;
  }

  // A setting changed: the window and the sound follow it, and it is saved.
  void SettingsChanged() {
    ApplyVolumes();
    if (settings_.fullscreen != display_->fullscreen()) {
      display_->SetFullscreen(settings_.fullscreen);
      settings_.fullscreen = display_->fullscreen();  // it may have been refused
      Log::Write(LogLevel::Info, settings_.fullscreen ? "full screen on" : "full screen off");
    }
    if (settings_.vsync != vsync_) display_->SetVsync(vsync_ = settings_.vsync);
    if (options_.saveSettings) options_.saveSettings(settings_);
  }

  void ApplyVolumes() {
    audio_.SetVolumes(static_cast<float>(settings_.musicVolume) / 100.0f,
                      static_cast<float>(settings_.effectsVolume) / 100.0f);
  }

  // Keys, typed text and the pointer to the UI and the game; nothing while the game is paused.
  void RouteToGame(const WindowEvents& events) {
    if (pause_.paused()) return;
    for (KeyCode key : events.keysDown) router_.Key(key);
    router_.Type(events.text);
    for (const Vector2& at : events.pointerDowns) router_.PointerDown(engine_, at, size_);
    router_.PointerMove(input_.pointer(), size_);
    for (const Vector2& at : events.pointerUps) router_.PointerUp(at, size_);
    PressWithKeysAndPad(events);
  }

  // Tab (Shift+Tab back) and the d-pad move the focus between buttons; Return, Space and the
  // gamepad's south button press the focused one.
  void PressWithKeysAndPad(const WindowEvents& events) {
    if (router_.focusedField()) return;  // the keys are typing a name
    focus_.Update(engine_, size_);
    const bool shift = input_.keyHeld(KeyCode::LeftShift) || input_.keyHeld(KeyCode::RightShift);
    for (KeyCode key : events.keysDown) {
      if (key == KeyCode::Tab) focus_.Move(engine_, shift ? -1 : 1, size_);
      if (key == KeyCode::Return || (key == KeyCode::Space && !options_.freeFly)) focus_.Press();
    }
    for (PadButton button : events.padButtonsDown) {
      if (button == PadButton::DpadUp || button == PadButton::DpadLeft) focus_.Move(engine_, -1, size_);
      if (button == PadButton::DpadDown || button == PadButton::DpadRight) focus_.Move(engine_, 1, size_);
      if (button == PadButton::South) focus_.Press();
    }
    // The ring's moves go to the log, so a test driving the window by keys can follow them.
    const Button* focused = focus_.focused();
    const std::string name = focused ? focused->gameObject()->name() : "";
    if (name != ringedName_) {
      ringedName_ = name;
      if (!name.empty()) Log::Write(LogLevel::Info, "focus on " + name);
    }
  }

  // Arrows / WASD and the left stick make the drag the pointer would (released while paused,
  // while a name is typed, when the gamepad goes, and never made while the free-fly camera
  // flies on the same keys).
  void SteerWithKeysAndPad() {
    if (pause_.paused() || router_.focusedField() || options_.freeFly) {
      steering_.Release(input_);
      return;
    }
    steering_.Steer(input_, in_.stick, kTickSeconds, size_.y);
  }

  // A window size the player settles on (by dragging its border) is kept for the next start.
  void FollowWindowSize() {
    if (!options_.saveWindowSize || display_->fullscreen()) return;
    const Vector2 points = display_->windowSize();
    const int w = static_cast<int>(points.x), h = static_cast<int>(points.y);
    const bool inRange = w >= DesktopSettings::kMinSide && h >= DesktopSettings::kMinSide &&
                         w <= DesktopSettings::kMaxSide && h <= DesktopSettings::kMaxSide;
    if (!inRange || (w == settings_.windowWidth && h == settings_.windowHeight)) {
      stableFrames_ = 0;
      return;
    }
    if (++stableFrames_ < kStableFramesToSave) return;
    stableFrames_ = 0;
    settings_.windowWidth = w;
    settings_.windowHeight = h;
    if (options_.saveSettings) options_.saveSettings(settings_);
  }

  void ShowHintAndFocus() {
    const bool shown = !hint_->text().empty();
    if (hint_->Frame(pause_.paused(), input_.pointerHeld(0), lastDevice_, settings_) && options_.saveSettings) {
      options_.saveSettings(settings_);
    }
    if (shown != !hint_->text().empty()) Log::Write(LogLevel::Info, Str("steering hint ", shown ? "gone" : "shown"));
  }

  // The 3-D scene, then the UI with the statistics line when it is on, and the pause panel.
  void Draw() {
    const bool showPanel = menu_->open() || !pause_.focused();
    const PanelView panel = menu_->View(size_, settings_, !pause_.focused());
    UiFrame frame{size_, router_.focusedField(), StatsLine()};
    frame.focusedButton = pause_.paused() ? nullptr : focus_.focused();
    frame.hint = pause_.paused() ? "" : hint_->text();
    frame.panel = showPanel ? &panel : nullptr;
    display_->Draw(engine_, size_, frame);
  }

  std::string StatsLine() const {
    if (!showStats_) return "";
    const RenderStats& stats = display_->renderer().stats();
    return Str("draw calls ", stats.drawCalls, " + ui ", display_->uiDrawCalls(), "   render ", Ms(stats.renderMs),
               " ms   frame ", Ms(smoothedMs_), " ms   shapes ", stats.drawn, " of ", stats.instances);
  }

  // The frame just drawn, before it is presented.
  void SaveScreenshot() {
    if (!screenshotWanted_) return;
    screenshotWanted_ = false;
    if (display_->Screenshot(options_.screenshotDir, report_.screenshots + 1, size_)) ++report_.screenshots;
  }

  void Measure() {
    const RenderStats& stats = display_->renderer().stats();
    report_.maxDrawCalls = std::max(report_.maxDrawCalls, stats.drawCalls);
    report_.maxUiDrawCalls = std::max(report_.maxUiDrawCalls, display_->uiDrawCalls());
    renderMsSum_ += stats.renderMs;
  }

  // Holds the player's frame cap (vsync may already have), then counts the whole frame. The
  // game's own frame rate is its tick's: drawing follows the display.
  void HoldFrameRate(Clock::time_point start) {
    display_->HoldUntil(start + std::chrono::microseconds(1000000 / std::max(settings_.frameCap, 1)));
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    frameMsSum_ += frameMs;
    if (options_.stats) frameMs_.push_back(frameMs);
    smoothedMs_ += (frameMs - smoothedMs_) * 0.1;
  }

  Engine& engine_;
  ScriptedInput& input_;
  const WindowLoopOptions& options_;
  WindowLoopReport& report_;
  std::unique_ptr<Display> display_;
  std::function<double()> clock_;
  TickClock ticks_;
  double lastClock_ = 0.0;
  SdlAudio audio_;
  GamePause pause_;
  WindowMenu* menu_;  // the game's, set (checked before the loop is made)
  PointerRouter router_;
  ButtonFocus focus_;
  std::string ringedName_;  // the focused button's name as last logged
  DragSteering steering_;
  NoHint noHint_;
  WindowHint* hint_;
  InputDevice lastDevice_ = InputDevice::Mouse;
  DesktopSettings settings_;
  bool vsync_ = true;  // what the window was last told
  int stableFrames_ = 0;
  WindowFrameInput in_;     // the tick's
  WindowEvents waiting_;    // read from the window, for the next tick
  ScriptedInput unused_;    // the window's own input during a replay
  Vector2 size_{0.0f};
  Vector2 stick_{0.0f};
  bool opened_ = false;
  bool showStats_;
  bool screenshotWanted_ = false;
  double frameMsSum_ = 0.0, renderMsSum_ = 0.0, smoothedMs_ = 0.0;
  std::vector<double> frameMs_;  // each drawn frame's time, with options.stats
};
}  // namespace

bool RunWindowLoop(Engine& engine, ScriptedInput& input, const WindowOptions& windowOptions,
                   const WindowLoopOptions& options, WindowLoopReport& report, std::string& error) {
  if (!options.menu) {
    error = "a window loop needs the game's pause menu";
    return false;
  }
  std::unique_ptr<Display> display = OpenWindowDisplay(windowOptions, error);
  if (!display) return false;
  WindowLoop loop(engine, input, options, report, std::move(display), options.clock ? options.clock : SteadySeconds);
  loop.Open(windowOptions.vsync);
  loop.Run();
  return true;
}

std::function<bool()> StartWindowLoop(Engine& engine, ScriptedInput& input, const WindowOptions& windowOptions,
                                      const WindowLoopOptions& options, WindowLoopReport& report, std::string& error) {
  std::unique_ptr<Display> display = OpenWindowDisplay(windowOptions, error);
  if (!display) return nullptr;
  auto loop = std::make_shared<WindowLoop>(engine, input, options, report, std::move(display),
                                           options.clock ? options.clock : SteadySeconds);
  loop->Open(windowOptions.vsync);
  return [loop, frame = 0]() mutable { return loop->Step(frame++); };
}

bool RunHeadlessWindowLoop(Engine& engine, ScriptedInput& input, const WindowLoopOptions& options,
                           WindowLoopReport& report, std::string& error) {
  if (!options.playFrame || !options.menu) {
    error = !options.playFrame ? "a window loop without a window needs its frames from a recording"
                               : "a window loop needs the game's pause menu";
    return false;
  }
  // Without a clock of its own it draws once a tick: as fast as it goes.
  std::function<double()> clock = options.clock;
  if (!clock) clock = [drawn = 0]() mutable { return drawn++ * static_cast<double>(kTickSeconds); };
  WindowLoop loop(engine, input, options, report, std::make_unique<NullDisplay>(), std::move(clock));
  loop.Run();
  return true;
}
