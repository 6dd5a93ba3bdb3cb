/*
 * Turns keys, gamepad and pointer input into changes of the settings passed in and a command for
 * the caller. Navigate and Click both end in Act, which takes a row and a direction. The state is
 * the open flag, the page and the focused row; focus_ is an index into Rows(), whose list depends
 * on the page, so page and focus have to change together. RowRect places the rows for drawing and
 * for hit tests alike, so a click lands on what is shown.
 */
#include "menu/pause_menu.h"

#include <algorithm>

#include "platform/core/log.h"

namespace {
// Sizes at the 720-pixel reference height, scaled to the screen.
constexpr float kPanelWidth = 560.0f;
constexpr float kRowHeight = 64.0f;
constexpr float kRowGap = 14.0f;
constexpr float kTitleHeight = 90.0f;
constexpr float kMargin = 28.0f;

std::string OnOff(bool on) { return on ? "on" : "off"; }

constexpr float kValueWidth = 96.0f;   // the value between a row's arrows
constexpr float kScreenMargin = 16.0f;  // at least this much screen shows beside the panel

float Scale(const Vector2& screen) { return UIRect::Scale(screen); }

// The panel's width in reference pixels: its own, or what a narrow screen leaves.
float PanelWidth(const Vector2& screen) {
  // At scale 1 a screen 500 wide leaves 500 - 32 = 468, while one 1280 wide gets the full 560. The
  // lower bound of 1 keeps the width positive on a tiny screen.
  return std::clamp(screen.x / Scale(screen) - 2.0f * kScreenMargin, 1.0f, kPanelWidth);
}

// A volume one step down (-1) or up (+1), or pressed (0): a step up that comes round from full
// to silence, so one button reaches every volume.
int Stepped(int volume, int direction) {
  // From 95 a press gives 100, not 105, and the next press gives 0.
  if (direction == 0) return volume >= 100 ? 0 : std::min(volume + PauseMenu::kVolumeStep, 100);
  // Arrows stop at the ends: 95 raised gives 100, 5 lowered gives 0.
  return std::clamp(volume + direction * PauseMenu::kVolumeStep, 0, 100);
}
}  // namespace

void PauseMenu::Open() {
  // Opening starts on the main page with "Resume" focused, wherever the menu was left.
  open_ = true;
  settingsPage_ = false;
  focus_ = 0;
}

const std::vector<PauseMenu::Row>& PauseMenu::Rows() const {
  // The order here is the order on screen and the meaning of focus_. Act's Back case relies on
  // Settings being at position 1.
  static const std::vector<Row> main = {Row::Resume, Row::Settings, Row::Quit};
  static const std::vector<Row> settings = {Row::Music, Row::Effects, Row::Fullscreen, Row::Vsync, Row::Back};
  return settingsPage_ ? settings : main;
}

PauseCommand PauseMenu::Navigate(MenuInput input, DesktopSettings& settings) {
  const size_t count = Rows().size();
  switch (input) {
    // The count is added before 1 is taken off because focus_ is unsigned: from row 0 of 3, (0 + 3
    // - 1) % 3 is 2, the last row.
    case MenuInput::Up: focus_ = (focus_ + count - 1) % count; return PauseCommand::None;
    case MenuInput::Down: focus_ = (focus_ + 1) % count; return PauseCommand::None;
    case MenuInput::Left:
    case MenuInput::Right: {
      const Row row = Rows()[focus_];
      // Left and right do nothing on plain rows, so they cannot resume or quit by accident. On the
      // two switches either one flips the setting.
      const bool adjustable = Adjustable(row) || row == Row::Fullscreen || row == Row::Vsync;
      if (!adjustable) return PauseCommand::None;
      return Act(row, input == MenuInput::Left ? -1 : 1, settings);
    }
    case MenuInput::Activate: return Act(Rows()[focus_], 0, settings);
    case MenuInput::Back:
      // Back leaves one level at a time: settings to main page, main page to the game.
      if (!settingsPage_) return PauseCommand::Resume;
      return Act(Row::Back, 0, settings);
  }
  return PauseCommand::None;
}

PauseCommand PauseMenu::Act(Row row, int direction, DesktopSettings& settings) {
  switch (row) {
    // Resume and Quit leave open_ as it is; the returned command tells the caller what was asked.
    case Row::Resume: return PauseCommand::Resume;
    case Row::Quit: return PauseCommand::Quit;
    case Row::Settings:
      settingsPage_ = true;
      focus_ = 0;
      return PauseCommand::None;
    case Row::Back:
      // "Back" is row 4 of the settings page, past the end of the three main rows, so the focus
      // must move along with the page.
      settingsPage_ = false;
      focus_ = 1;  // back on "Settings"
      return PauseCommand::None;
    case Row::Music: settings.musicVolume = Stepped(settings.musicVolume, direction); return PauseCommand::Changed;
    case Row::Effects:
      settings.effectsVolume = Stepped(settings.effectsVolume, direction);
      return PauseCommand::Changed;
    case Row::Fullscreen: settings.fullscreen = !settings.fullscreen; return PauseCommand::Changed;
    case Row::Vsync: settings.vsync = !settings.vsync; return PauseCommand::Changed;
  }
  return PauseCommand::None;
}

ScreenRect PauseMenu::RowRect(size_t index, const Vector2& screen) const {
  const float scale = Scale(screen);
  const float rows = static_cast<float>(Rows().size());
  const float panelHeight = kTitleHeight + rows * (kRowHeight + kRowGap) + kMargin;
  // The origin is at the bottom, so the centred panel's upper edge is half of screen plus panel
  // height; the rows start below the title.
  const float top = (screen.y + panelHeight * scale) * 0.5f - kTitleHeight * scale;
  const float width = std::max(1.0f, PanelWidth(screen) - 2.0f * kMargin) * scale;
  // The lower edge of the row. At scale 1 a row and its gap take 78, so row 0 sits at top - 64 and
  // row 1 at top - 142, which leaves 14 between them.
  const float y = top - (static_cast<float>(index) + 1.0f) * (kRowHeight + kRowGap) * scale + kRowGap * scale;
  return {(screen.x - width) * 0.5f, y, width, kRowHeight * scale};
}

int PauseMenu::RowAt(const Vector2& at, const Vector2& screen) const {
  for (size_t i = 0; i < Rows().size(); ++i) {
    if (RowRect(i, screen).Contains(at)) return static_cast<int>(i);
  }
  // The gaps between rows, the title and the margins belong to no row.
  return -1;
}

PauseCommand PauseMenu::Click(const Vector2& at, const Vector2& screen, DesktopSettings& settings) {
  const int index = RowAt(at, screen);
  if (index < 0) return PauseCommand::None;
  focus_ = static_cast<size_t>(index);
  const Row row = Rows()[focus_];
  // Stays 0 for a click beside the arrows, which Act treats as a press.
  int direction = 0;
  if (Adjustable(row)) {
    const Arrows arrows = ArrowRects(RowRect(focus_, screen), screen);
    if (arrows.lower.Contains(at)) direction = -1;
    if (arrows.raise.Contains(at)) direction = 1;
  }
  return Act(row, direction, settings);
}

bool PauseMenu::Adjustable(Row row) { return row == Row::Music || row == Row::Effects; }

PauseMenu::Arrows PauseMenu::ArrowRects(const ScreenRect& row, const Vector2& screen) {
  const float side = row.height;
  const float value = kValueWidth * Scale(screen);
  // The arrows are squares as high as the row. At scale 1 in a row 504 wide, raise starts at 440
  // and lower at 280, which leaves 344 to 440 for the value.
  const ScreenRect raise{row.x + row.width - side, row.y, side, side};
  const ScreenRect lower{raise.x - value - side, row.y, side, side};
  return {lower, raise};
}

void PauseMenu::Hover(const Vector2& at, const Vector2& screen) {
  // Off the rows the last focus stays, so the keys go on from there.
  if (const int index = RowAt(at, screen); index >= 0) focus_ = static_cast<size_t>(index);
}

PanelView PauseMenu::View(const Vector2& screen, const DesktopSettings& settings, bool dimmed) const {
  const float scale = Scale(screen);
  PanelView view;
  view.scale = scale;
  view.dimmed = dimmed;
  view.title = settingsPage_ && !dimmed ? "Settings" : "Paused";
  const float rows = static_cast<float>(Rows().size());
  // Must match the panel height in RowRect, or the rows would drift from the panel drawn around
  // them.
  const float height = (kTitleHeight + rows * (kRowHeight + kRowGap) + kMargin) * scale;
  const float width = PanelWidth(screen) * scale;
  view.rect = {(screen.x - width) * 0.5f, (screen.y - height) * 0.5f, width, height};
  view.titleRect = {view.rect.x, view.rect.y + height - kTitleHeight * scale, view.rect.width, kTitleHeight * scale};
  for (size_t i = 0; i < Rows().size(); ++i) {
    // A dimmed panel shows no focus, though focus_ is kept for later.
    PanelRow row{.rect = RowRect(i, screen), .focused = !dimmed && i == focus_};
    switch (Rows()[i]) {
      case Row::Resume: row.text = "Resume"; break;
      case Row::Settings: row.text = "Settings"; break;
      case Row::Quit: row.text = "Quit to desktop"; break;
      case Row::Music: row.text = "Music"; row.value = Str(settings.musicVolume, "%"); break;
      case Row::Effects: row.text = "Effects"; row.value = Str(settings.effectsVolume, "%"); break;
      case Row::Fullscreen: row.text = "Full screen: " + OnOff(settings.fullscreen); break;
      case Row::Vsync: row.text = "Vsync: " + OnOff(settings.vsync); break;
      case Row::Back: row.text = "Back"; break;
    }
    if (Adjustable(Rows()[i])) {
      const Arrows arrows = ArrowRects(row.rect, screen);
      row.lower = arrows.lower;
      row.raise = arrows.raise;
    }
    view.rows.push_back(std::move(row));
  }
  return view;
}
