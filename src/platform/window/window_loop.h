#pragma once
// The windowed game loop: events, one engine frame, the 3-D scene, the UI and the overlay,
// present, then hold the target frame rate. F11 toggles full screen, F12 writes a screenshot,
// F3 shows the physics debug rays, F2 the statistics line. Escape (or P, or a gamepad's start
// button) opens the pause menu; losing the focus pauses the game (the pause hook, time scale 0,
// sound muted) and shows the menu dimmed until the focus comes back. Keys and a gamepad steer
// and press the focused button; the first match shows how to steer.
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/prefs/desktop_settings.h"
#include "platform/window/window.h"

struct WindowLoopOptions {
  std::string screenshotDir;  // where F12 writes its PNGs (created when needed)
  bool stats = false;         // show the statistics line from the start
  int maxFrames = 0;          // stop after this many frames (0: until the window closes)
  DesktopSettings settings;   // volumes, full screen, vsync and frame cap to start with
  // Called with the settings whenever the player changes one (the pause menu, F11, a resize).
  std::function<void(const DesktopSettings&)> saveSettings;
  bool saveWindowSize = true;  // false: the size was given for this run only
  // Whether a match is running now (the steering hint waits for the first).
  std::function<bool()> matchRunning;
  // Called before each engine frame with its number (scripted test input).
  std::function<void(int frame)> beforeFrame;
};

struct WindowLoopReport {
  int frames = 0;
  double meanFrameMs = 0.0;
  double meanRenderMs = 0.0;
  int maxDrawCalls = 0;     // scene draw calls, worst frame
  int maxUiDrawCalls = 0;
  int screenshots = 0;
};

// Runs until the window is closed (or maxFrames). False with a message when the window, the
// renderer or the UI cannot start; nothing has been drawn then.
bool RunWindowLoop(Engine& engine, ScriptedInput& input, const WindowOptions& window,
                   const WindowLoopOptions& options, WindowLoopReport& report, std::string& error);
