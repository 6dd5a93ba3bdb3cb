/*
 * Lays out the upgrade columns under a title and a coin balance, and hands the texts and buttons
 * it creates to the PowerUps component on the panel. A constant table pairs the names in a column
 * with the member function its button calls, so one loop both builds and binds. Level and price
 * texts are created empty and stored in PowerUps by column index.
 */
#include "content/upgrades_content.h"

#include <string>

#include "content/ui_pieces.h"
#include "match/hud_labels.h"
#include "match/scene_names.h"
#include "menu/power_ups.h"

namespace {
struct Column {
  const char* title;
  const char* levelName;
  const char* costName;
  void (PowerUps::*buy)();
};
// The row order matters: the same index selects the button name and the PowerUps slots. A missing
// row would still compile and leave null pointers in its place.
const Column kColumns[PowerUps::kUpgradeCount] = {
    {"SPEED", "SpeedLevelText", "SpeedCostText", &PowerUps::SpeedUp},
    {"POWER", "PowerLevelText", "PowerCostText", &PowerUps::PowerUp},
    {"BOOST", "BoostLevelText", "BoostCostText", &PowerUps::BoostUp},
};

// A figure in the left part of `parent` with a coin icon to its right.
Text* CoinFigure(Engine& engine, const char* name, GameObject* parent, float fontSize, float iconSize) {
  // In the 130 wide coin row the figure ends at about 86, while the 24 wide icon is centred at 104
  // and starts at 92, so they do not overlap.
  Text* figure = Label(engine, name, parent, {{0.0f, 0.0f}, {0.66f, 1.0f}, {0, 0}, {0, 0}}, "", fontSize);
  Picture(engine, "CoinIcon", parent, At({0.8f, 0.5f}, {iconSize, iconSize}), "coin");
  return figure;
}
}  // namespace

PowerUps* BuildUpgradesPanel(Engine& engine, GameObject* parent) {
  GameObject* panel = Panel(engine, "UpgradesPanel", parent, kFill);
  auto* powerUps = panel->AddComponent<PowerUps>();
  Label(engine, "UpgradesTitle", panel, At({0.3f, 1.0f}, {220, 34}, {0, -22}), "UPGRADES", 24.0f);
  GameObject* coins = Rect(engine, "UpgradeCoins", panel, At({1.0f, 1.0f}, {130, 34}, {-75, -22}));
  powerUps->coinText = CoinFigure(engine, "UpgradeCoinText", coins, 24.0f, 24.0f);
  powerUps->coinText->gameObject()->AddComponent<CoinBalanceLabel>();  // the stored balance, as the badge shows it

  // The click handlers keep this handle and test it on each press, so a press after the component
  // is gone does nothing.
  const Handle<PowerUps> self = powerUps;
  for (int k = 0; k < PowerUps::kUpgradeCount; ++k) {
    const Column& c = kColumns[k];
    const size_t i = static_cast<size_t>(k);
    // Column centres as fractions of the width: 1/6, 3/6 and 5/6, each reaching 1/6 to either
    // side. The 6 is twice the column count and must change with it.
    const float x = (1.0f + 2.0f * static_cast<float>(k)) / 6.0f;
    Label(engine, "Caption", panel, {{x - 1.0f / 6, 1}, {x + 1.0f / 6, 1}, {4, -70}, {-4, -44}}, c.title, 20.0f);
    powerUps->levelTexts[i] = Label(engine, c.levelName, panel, {{x - 1.0f / 6, 1}, {x + 1.0f / 6, 1}, {4, -106}, {-4, -72}}, "", 30.0f);
    // The button: its first child is the price, its second the coin beside it (both dim with it).
    GameObject* button = ButtonObject(engine, SceneName::UpgradeButtons[k], panel, {{x - 1.0f / 6, 0}, {x + 1.0f / 6, 0}, {6, 10}, {-6, 70}}, "");
    // The button was given no caption, so the price and the coin really do become its first two
    // children.
    powerUps->costTexts[i] = CoinFigure(engine, c.costName, button, 24.0f, 26.0f);
    powerUps->Buttons[i] = button;
    OnClick(button, [self, buy = c.buy] {
      if (PowerUps* p = self.get()) (p->*buy)();
    });
  }
  return powerUps;
}
