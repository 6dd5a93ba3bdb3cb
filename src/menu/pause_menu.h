#pragma once
// The pause menu of the desktop window: Resume, Settings (music and effects volume, full
// screen, vsync) and Quit to desktop. Keys, a gamepad and the pointer drive it; it changes the
// desktop settings it is handed and says what the window must do. It lays itself out for any
// screen size. Backend-free, so its logic is tested without a window.
#include "platform/window/window_menu.h"

class PauseMenu final : public WindowMenu {
 public:
  static constexpr int kVolumeStep = 10;

  bool open() const override { return open_; }
  void Open() override;
  void Close() override { open_ = false; }

  PauseCommand Navigate(MenuInput input, DesktopSettings& settings) override;
  // A click at `at` (pixels, origin bottom left): the row under it acts; on a volume row its
  // "<" lowers and its ">" raises, the rest of the row steps up and comes round from full.
  PauseCommand Click(const Vector2& at, const Vector2& screen, DesktopSettings& settings) override;
  // The pointer over a row focuses it.
  void Hover(const Vector2& at, const Vector2& screen) override;

  // The panel as it stands; `dimmed` for the window in the background (title "Paused").
  PanelView View(const Vector2& screen, const DesktopSettings& settings, bool dimmed) const override;

 private:
  enum class Row { Resume, Settings, Quit, Music, Effects, Fullscreen, Vsync, Back };
  struct Arrows {
    ScreenRect lower, raise;
  };
  static bool Adjustable(Row row);  // has a value between arrows
  // The arrows at the right end of a row's rectangle `row`.
  static Arrows ArrowRects(const ScreenRect& row, const Vector2& screen);
  const std::vector<Row>& Rows() const;
  // Row `index`'s rectangle on `screen`.
  ScreenRect RowRect(size_t index, const Vector2& screen) const;
  int RowAt(const Vector2& at, const Vector2& screen) const;
  // `direction`: -1 lower, +1 raise, 0 pressed.
  PauseCommand Act(Row row, int direction, DesktopSettings& settings);

  bool open_ = false;
  bool settingsPage_ = false;
  size_t focus_ = 0;
};
