#pragma once
// The windowed game loop. The game advances in fixed ticks (tick_clock.h); the window draws at
// the display's rate. Each drawn frame reads the window's events, runs the ticks that are due
// (each one frame of the game: the pause menu, keys and pointer to the game, one engine frame),
// then draws the 3-D scene between its last two ticks, the UI and the overlay, presents, and
// holds the player's frame cap. F11 toggles full screen, F12 writes a screenshot,
// F3 shows the physics debug rays, F2 the statistics line. Escape (or P, or a gamepad's start
// button) opens the game's pause menu; losing the focus pauses the game (the pause hook, time
// scale 0, sound muted) and shows the menu dimmed until the focus comes back. Keys and a gamepad
// steer and press the focused button; the game's hint line shows at the bottom.
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/prefs/desktop_settings.h"
#include "platform/window/window.h"
#include "platform/window/window_hint.h"
#include "platform/window/window_menu.h"

// What the window gave one tick: the drawable size, the gamepad's stick and the events since the
// tick before (events that come while no tick is due wait for the next one). A recording keeps
// this for every tick, with the input source's state when the tick began, and a replay feeds it
// back: the same ticks whatever the rate the window draws at.
struct WindowFrameInput {
  Vector2 size{0.0f};
  Vector2 stick{0.0f};
  WindowEvents events;
};

struct WindowLoopOptions {
  std::string screenshotDir;  // where F12 writes its PNGs (created when needed)
  bool stats = false;         // show the statistics line from the start
  int maxFrames = 0;          // stop after this many drawn frames (0: until the window closes)
  bool freeFly = false;       // the free-fly camera has the keys: they neither steer nor press Space's button
  DesktopSettings settings;   // volumes, full screen, vsync and frame cap to start with
  // Called with the settings whenever the player changes one (the pause menu, F11, a resize).
  std::function<void(const DesktopSettings&)> saveSettings;
  bool saveWindowSize = true;  // false: the size was given for this run only
  // The game's pause menu (needed; the caller keeps it for the loop's run).
  WindowMenu* menu = nullptr;
  // The game's hint line (none: no line).
  WindowHint* hint = nullptr;
  // Called before each tick's engine frame with the tick's number (to look at the game; a change
  // to the input here would not be recorded).
  std::function<void(int tick)> beforeFrame;
  // Recording: called as each tick begins with what the window gave it and the input state.
  std::function<void(const WindowFrameInput&, const ScriptedInput&)> recordFrame;
  // Replay: fills each tick's input from a recording instead of the window; false when the
  // recording has ended. The window (if any) only shows the game and can be closed.
  std::function<bool(WindowFrameInput&, ScriptedInput&)> playFrame;
  // The loop's clock in seconds (none: the system's steady clock; without a window: one tick
  // a drawn frame). A test draws at any rate with it, without waiting.
  std::function<double()> clock;
};

struct WindowLoopReport {
  int frames = 0;  // drawn
  int ticks = 0;
  double meanFrameMs = 0.0;
  double medianFrameMs = 0.0;  // with options.stats (the loop keeps each drawn frame's time then)
  double meanRenderMs = 0.0;
  int maxDrawCalls = 0;     // scene draw calls, worst frame
  int maxUiDrawCalls = 0;
  int screenshots = 0;
};

// Runs until the window is closed (or maxFrames). False with a message when the window, the
// renderer or the UI cannot start, or no menu was given; nothing has been drawn then.
bool RunWindowLoop(Engine& engine, ScriptedInput& input, const WindowOptions& window,
                   const WindowLoopOptions& options, WindowLoopReport& report, std::string& error);

// The same loop for a caller that runs each frame itself (the browser's main loop): opens the
// window and returns one frame's step, false once the loop has ended. Null with `error` when
// the window, the renderer or the UI cannot start.
std::function<bool()> StartWindowLoop(Engine& engine, ScriptedInput& input, const WindowOptions& window,
                                      const WindowLoopOptions& options, WindowLoopReport& report, std::string& error);

// The same ticks on the null display (display.h), without a sound device, their input from
// `options.playFrame`: a recorded window session played again headless. False with `error`, and
// no frame run, when there is no `playFrame` or no menu.
bool RunHeadlessWindowLoop(Engine& engine, ScriptedInput& input, const WindowLoopOptions& options,
                           WindowLoopReport& report, std::string& error);
