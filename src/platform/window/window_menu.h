#pragma once
// The menu the window opens over a paused game (Escape, P or a gamepad's start button). The
// window loop hands it keys, gamepad buttons and the pointer, carries out what it answers and
// draws the panel it gives; the game supplies it (menu/pause_menu.h).
#include "platform/core/math.h"
#include "platform/prefs/desktop_settings.h"
#include "platform/ui/panel_view.h"

// Menu navigation from keys or a gamepad.
enum class MenuInput { Up, Down, Left, Right, Activate, Back };

enum class PauseCommand {
  None,
  Resume,   // close the menu, the game goes on
  Quit,     // leave the game (exit code 0)
  Changed,  // a desktop setting changed: apply it and save it
};

class WindowMenu {
 public:
  virtual ~WindowMenu() = default;

  virtual bool open() const = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;

  virtual PauseCommand Navigate(MenuInput input, DesktopSettings& settings) = 0;
  // A click at `at` (pixels, origin bottom left) on a screen of `screen` pixels.
  virtual PauseCommand Click(const Vector2& at, const Vector2& screen, DesktopSettings& settings) = 0;
  // The pointer over the menu at `at`.
  virtual void Hover(const Vector2& at, const Vector2& screen) = 0;

  // The panel as it stands; `dimmed` for the window in the background (the game only paused).
  virtual PanelView View(const Vector2& screen, const DesktopSettings& settings, bool dimmed) const = 0;
};
