// The pause menu: keys and a gamepad walk it, the pointer clicks its rows on any screen size,
// and its settings page changes the desktop settings within their ranges.
#include "menu/pause_menu.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
Vector2 Centre(const ScreenRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// The row whose text starts with `text`.
const PanelRow* RowStarting(const PanelView& view, const std::string& text) {
  for (const PanelRow& row : view.rows) {
    // Matches a prefix, so "Quit" finds "Quit to desktop". The first match wins and null means
    // none. The pointer leads into `view`, which must outlive it and not be reassigned while it is
    // in use.
    if (row.text.rfind(text, 0) == 0) return &row;
  }
  return nullptr;
}

// Gives each test a newly opened menu and default settings. The menu reports a command and leaves
// acting on it to the caller, which is why a test can go on using it after Resume or Quit.
class PauseMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { menu.Open(); }
  // Reads the focus from a newly built view, so it reflects the latest input; the result is empty
  // when no row is focused.
  std::string Focused() const {
    for (const PanelRow& row : menu.View(kScreen, settings, false).rows) {
      if (row.focused) return row.text;
    }
    return "";
  }
  // Feeds the inputs in order and returns the command of the last one only; an expectation on a
  // longer list says nothing about the commands before it.
  PauseCommand Keys(std::initializer_list<MenuInput> inputs) {
    PauseCommand last = PauseCommand::None;
    for (MenuInput input : inputs) last = menu.Navigate(input, settings);
    return last;
  }

  static constexpr Vector2 kScreen{1280.0f, 720.0f};
  PauseMenu menu;
  DesktopSettings settings;
};

TEST_F(PauseMenuTest, OpensOnResumeAndWalksRoundItsRows) {
  EXPECT_EQ(menu.View(kScreen, settings, false).title, "Paused");
  EXPECT_EQ(Focused(), "Resume");
  EXPECT_EQ(Keys({MenuInput::Activate}), PauseCommand::Resume);
  EXPECT_EQ(Keys({MenuInput::Up}), PauseCommand::None);
  EXPECT_EQ(Focused(), "Quit to desktop") << "up from the top wraps round";
  EXPECT_EQ(Keys({MenuInput::Activate}), PauseCommand::Quit);
  // From the last row, the first Down wraps to Resume and the second reaches Settings.
  EXPECT_EQ(Keys({MenuInput::Down, MenuInput::Down}), PauseCommand::None);
  EXPECT_EQ(Focused(), "Settings");
  EXPECT_EQ(Keys({MenuInput::Left, MenuInput::Right}), PauseCommand::None) << "nothing to adjust here";
  EXPECT_EQ(Keys({MenuInput::Back}), PauseCommand::Resume) << "Escape on the first page resumes";
}

TEST_F(PauseMenuTest, TheSettingsPageChangesVolumesAndSwitchesWithinTheirRanges) {
  Keys({MenuInput::Down, MenuInput::Activate});
  EXPECT_EQ(menu.View(kScreen, settings, false).title, "Settings");
  EXPECT_EQ(Focused(), "Music");
  EXPECT_EQ(Keys({MenuInput::Right}), PauseCommand::Changed);
  EXPECT_EQ(Keys({MenuInput::Right, MenuInput::Right}), PauseCommand::Changed);
  EXPECT_EQ(settings.musicVolume, 100) << "no louder than full";
  // Activate and Right differ at the top of the range: Right stops at 100, while Activate goes
  // round to 0. Left at 0 stays there.
  EXPECT_EQ(Keys({MenuInput::Activate}), PauseCommand::Changed);
  EXPECT_EQ(settings.musicVolume, 0) << "pressing at full comes round to silence";
  Keys({MenuInput::Left});
  EXPECT_EQ(settings.musicVolume, 0);
  Keys({MenuInput::Down, MenuInput::Left, MenuInput::Left});
  EXPECT_EQ(settings.effectsVolume, 80);
  // The switches take either kind of input: fullscreen is worked with Activate and vsync with
  // Right.
  Keys({MenuInput::Down, MenuInput::Activate, MenuInput::Down, MenuInput::Right});
  EXPECT_TRUE(settings.fullscreen);
  EXPECT_FALSE(settings.vsync);
  // Back depends on the page: here it returns to the first page and reports None, while on the
  // first page it reports Resume.
  EXPECT_EQ(Keys({MenuInput::Back}), PauseCommand::None);
  EXPECT_EQ(Focused(), "Settings") << "back on the row that led there";
}

TEST_F(PauseMenuTest, ClicksHitTheRowsOnEverySize) {
  for (const Vector2 screen : {Vector2(1280, 720), Vector2(960, 540), Vector2(3840, 2160), Vector2(800, 1200),
                               Vector2(360, 640), Vector2(100, 800)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    // Opening again returns to the first page, whichever page the previous size ended on.
    menu.Open();
    settings = DesktopSettings{};
    PanelView view = menu.View(screen, settings, false);
    for (const PanelRow& row : view.rows) {
      EXPECT_GE(row.rect.x, 0.0f);
      EXPECT_LE(row.rect.x + row.rect.width, screen.x);
      EXPECT_GE(row.rect.y, view.rect.y);
      // y grows upwards, so a row's top edge must not pass the title's lower edge. Half a pixel is
      // allowed for rounding.
      EXPECT_LE(row.rect.y + row.rect.height, view.titleRect.y + 0.5f) << "rows below the title";
    }
    EXPECT_EQ(menu.Click(Centre(RowStarting(view, "Quit")->rect), screen, settings), PauseCommand::Quit);
    EXPECT_EQ(menu.Click(Vector2(1.0f, 1.0f), screen, settings), PauseCommand::None) << "outside every row";
    EXPECT_EQ(menu.Click(Centre(RowStarting(view, "Settings")->rect), screen, settings), PauseCommand::None);
    // The page has changed, so the old view's rows no longer match what a click would hit and the
    // layout has to be taken again.
    view = menu.View(screen, settings, false);
    // Hovering moves the same focus the keys use, so Activate then works on Back and leads to the
    // first page.
    menu.Hover(Centre(RowStarting(view, "Back")->rect), screen);
    EXPECT_EQ(Keys({MenuInput::Activate}), PauseCommand::None);
    EXPECT_EQ(menu.View(screen, settings, false).title, "Paused");
  }
}

// Each volume moves the way the arrow points, clicked or keyed (the gamepad's pad gives the
// same inputs as the arrow keys), and a click on the rest of the row steps it up.
TEST_F(PauseMenuTest, EveryArrowMovesItsValueTheWayItPoints) {
  struct Control {
    const char* row;
    // A pointer to member lets the same steps run on either volume.
    int DesktopSettings::*value;
    int keyDowns;  // Down presses from the top of the settings page
  };
  const Control controls[] = {{"Music", &DesktopSettings::musicVolume, 0},
                              {"Effects", &DesktopSettings::effectsVolume, 1}};
  for (const Vector2 screen : {Vector2(1280, 720), Vector2(360, 640), Vector2(2560, 1080)}) {
    for (const Control& c : controls) {
      SCOPED_TRACE(testing::Message() << c.row << " at " << screen.x << "x" << screen.y);
      menu.Open();
      settings = DesktopSettings{};
      // Starting in the middle keeps the steps of 10 clear of the limits 0 and 100, where a press
      // would change nothing or wrap.
      settings.*c.value = 50;
      Keys({MenuInput::Down, MenuInput::Activate});
      const PanelView view = menu.View(screen, settings, false);
      const PanelRow* row = RowStarting(view, c.row);
      ASSERT_NE(row, nullptr);
      // An arrow of no width could not be clicked, so the row must really have its two arrow
      // areas.
      ASSERT_GT(row->lower.width, 0.0f);
      const ScreenRect lower = row->lower, raise = row->raise, whole = row->rect;
      EXPECT_LT(lower.x, raise.x) << "\"<\" stands left of \">\"";
      // Each step starts from the value the last one left, so their order matters: 50, 40, 30, 40,
      // 30, 50, 60. "key Right" presses twice and so adds 20. The last click lands a tenth of the
      // way along the row, away from the arrows.
      const struct {
        const char* what;
        std::function<PauseCommand()> act;
        int expected;
      } steps[] = {
          {"click <", [&] { return menu.Click(Centre(lower), screen, settings); }, 40},
          {"click <", [&] { return menu.Click(Centre(lower), screen, settings); }, 30},
          {"click >", [&] { return menu.Click(Centre(raise), screen, settings); }, 40},
          {"key Left", [&] { return Keys({MenuInput::Left}); }, 30},
          {"key Right", [&] { return Keys({MenuInput::Right, MenuInput::Right}); }, 50},
          {"click on its name", [&] { return menu.Click({whole.x + whole.width * 0.1f, whole.y + 1.0f}, screen, settings); }, 60},
      };
      // Brings the key focus to the row under test, since the Left and Right steps act on the
      // focused row.
      for (int i = 0; i < c.keyDowns; ++i) Keys({MenuInput::Down});
      for (const auto& step : steps) {
        EXPECT_EQ(step.act(), PauseCommand::Changed) << step.what;
        EXPECT_EQ(settings.*c.value, step.expected) << step.what;
      }
    }
  }
}

TEST_F(PauseMenuTest, DimmedItReadsPausedWithNothingFocused) {
  // Goes to the settings page first, so that the title "Paused" below must come from dimming and
  // not from the page that is open.
  Keys({MenuInput::Down, MenuInput::Activate});
  const PanelView view = menu.View(kScreen, settings, true);
  EXPECT_TRUE(view.dimmed);
  EXPECT_EQ(view.title, "Paused");
  for (const PanelRow& row : view.rows) EXPECT_FALSE(row.focused) << row.text;
}
}  // namespace
