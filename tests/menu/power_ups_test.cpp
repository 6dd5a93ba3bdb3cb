// The upgrade panel as the menu builds it: the start sequence, what purchases cost and store,
// the value bounds, and the dimmed buttons the player cannot pay for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/game_statics.h"
#include "content/upgrades_content.h"
#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "menu/power_ups.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"

namespace {

// Builds the upgrade panel on a bare screen object and checks what purchases do to the stored
// coins, levels, prices and values, and to the labels and button alphas on screen. Open() builds
// the panel and runs one frame so that it has started; after that a test buys through the panel's
// methods or a button press. Results are read back from the stored keys and from objects found by
// name. Dimming is recomputed per frame, so a test that changes coins or prices runs another frame
// before it reads an alpha.
class PowerUpsTest : public ::testing::Test {
 protected:
  PowerUpsTest() {
    ResetGameStatics();
  }
  // The panel on a fresh screen (the one before is gone), started.
  PowerUps& Open() {
    // Labels and buttons are looked up by name, so a leftover panel could answer for the new one.
    // The frame after Destroy lets the removal take effect before the same names are created
    // again.
    if (GameObject* old = GameObject::Find("Menu")) {
      engine_.Destroy(old);
      engine_.Frame(1.0f / 60.0f);
    }
    GameObject* screen = engine_.CreateGameObject("Menu");
    screen->AddComponent<UIRect>();
    panel_ = BuildUpgradesPanel(engine_, screen);
    engine_.Frame(1.0f / 60.0f);
    return *panel_;
  }
  std::string Label(const char* name) const { return GameObject::Find(name)->GetComponent<Text>()->text; }
  // With child left at -1 this reads the button's own image; otherwise it reads the image of the
  // child at that index, so Alpha(k, 1) is the coin beside the price.
  float Alpha(int k, int child = -1) const {
    GameObject* button = GameObject::Find(SceneName::UpgradeButtons[k]);
    GameObject* object = child < 0 ? button : button->GetChild(static_cast<size_t>(child));
    return object->GetComponent<Image>()->color.w;
  }

  Engine engine_;
  PowerUps* panel_ = nullptr;
};

TEST_F(PowerUpsTest, AFreshStoreStartsAtLevelOneAndPriceFifty) {
  Stored::Coin.Set(12);
  Open();
  for (int k = 0; k < PowerUps::kUpgradeCount; ++k) {
    EXPECT_EQ(PowerUps::LevelKey(k).Get(), 1) << k;
    EXPECT_EQ(PowerUps::PriceKey(k).Get(), 50) << k;
  }
  EXPECT_EQ(Label("SpeedLevelText"), "1");
  EXPECT_EQ(Label("BoostCostText"), "50");
  EXPECT_EQ(Label("UpgradeCoinText"), "12");
}

// After n purchases: level 1 + n, price 50 + 20 n, having paid 50 n + 10 n (n - 1).
TEST_F(PowerUpsTest, EachPurchaseRaisesLevelAndPriceAndTakesThePrice) {
  struct Upgrade {
    void (PowerUps::*buy)();
    int k;
    const FloatKey* value;  // none for Power
  } upgrades[] = {{&PowerUps::SpeedUp, PowerUps::kSpeed, &Stored::Speed},
                  {&PowerUps::PowerUp, PowerUps::kPower, nullptr},
                  {&PowerUps::BoostUp, PowerUps::kBoost, &Stored::Boost}};
  // Twelve purchases of one upgrade cost 50 * 12 + 10 * 12 * 11 = 1920, so all three take 5760 and
  // the coins never run out.
  constexpr int kStart = 100000;
  Stored::Coin.Set(kStart);
  PowerUps& panel = Open();
  for (const Upgrade& u : upgrades) {
    // The coins are shared by the three upgrades, so what earlier ones spent is taken off before
    // the formula is checked.
    int spentBefore = kStart - Stored::Coin.Get();
    for (int n = 1; n <= 12; ++n) {
      SCOPED_TRACE(std::to_string(u.k) + " after " + std::to_string(n));
      (panel.*u.buy)();
      EXPECT_EQ(PowerUps::LevelKey(u.k).Get(), 1 + n);
      EXPECT_EQ(PowerUps::PriceKey(u.k).Get(), 50 + 20 * n);
      // For n = 3 the prices paid are 50, 70 and 90, together 210, and the formula gives 150 + 60.
      EXPECT_EQ(kStart - Stored::Coin.Get() - spentBefore, 50 * n + 10 * n * (n - 1));
      // Steps of 0.1 gather rounding error as floats, hence a tolerance instead of equality.
      if (u.value) EXPECT_NEAR(u.value->Get(), 0.1f * static_cast<float>(n), 1e-4f);
    }
    spentBefore = kStart - Stored::Coin.Get();
  }
  EXPECT_EQ(Label("PowerLevelText"), "13");
  EXPECT_EQ(Label("PowerCostText"), "290");
  EXPECT_EQ(Label("UpgradeCoinText"), std::to_string(Stored::Coin.Get()));
  EXPECT_FALSE(PrefsStore::active().Get("Force")) << "a power purchase stores nothing under Force";
}

TEST_F(PowerUpsTest, FiftyCoinsBuyTheFirstLevelAndFortyNineBuyNothing) {
  struct Case {
    int coins;
    bool bought;
    float alphaAfterStart;
  } cases[] = {{50, true, 1.0f}, {49, false, PowerUps::kUnaffordableAlpha}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    // Replaces the store before the coins are set, so the second case starts at level 1 and price
    // 50 again, not at the 2 and 70 left by the first.
    PrefsStore::Install(nullptr);
    Stored::Coin.Set(c.coins);
    PowerUps& panel = Open();
    for (int k = 0; k < PowerUps::kUpgradeCount; ++k) {
      EXPECT_FLOAT_EQ(Alpha(k), c.alphaAfterStart);
      EXPECT_FLOAT_EQ(Alpha(k, 1), c.alphaAfterStart) << "the coin beside the price dims too";
    }
    panel.SpeedUp();
    EXPECT_EQ(Stored::Coin.Get(), c.bought ? 0 : 49);
    EXPECT_EQ(Stored::SpeedLevel.Get(), c.bought ? 2 : 1);
    EXPECT_EQ(Stored::SpeedPrice.Get(), c.bought ? 70 : 50);
    EXPECT_FLOAT_EQ(Stored::Speed.Get(), c.bought ? 0.1f : 0.0f);
    EXPECT_EQ(Label("UpgradeCoinText"), std::to_string(Stored::Coin.Get()));
    engine_.Frame(1.0f / 60.0f);
    // After the purchase 0 coins face a price of 70; after the refused one 49 still face 50.
    EXPECT_FLOAT_EQ(Alpha(PowerUps::kSpeed), PowerUps::kUnaffordableAlpha) << "0 or 49 coins pay for nothing";
  }
}

// Coins spent or earned elsewhere (a gift) show in the buttons and the label the next frame.
TEST_F(PowerUpsTest, ButtonsFollowTheStoredCoinsEveryFrame) {
  Stored::Coin.Set(60);
  Open();
  // Written after the panel has started, so only a fresh read of the key can dim the button: 60
  // coins miss 70 but still cover the 50 for Power.
  Stored::SpeedPrice.Set(70);
  engine_.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Alpha(PowerUps::kSpeed), PowerUps::kUnaffordableAlpha);
  EXPECT_FLOAT_EQ(Alpha(PowerUps::kPower), 1.0f);
  Stored::Coin.Set(10);
  engine_.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Alpha(PowerUps::kPower), PowerUps::kUnaffordableAlpha);
  EXPECT_EQ(Label("UpgradeCoinText"), "10");
}

// "Speed" grows while it is at most 25 and "Boost" while at most 30: each stops after the
// purchase that first takes it past its bound. Values that are not numbers stay as they are.
TEST_F(PowerUpsTest, ValuesStopPastTheirBounds) {
  struct Case {
    void (PowerUps::*buy)();
    const FloatKey* key;
    float stored;
    float after;
  } cases[] = {
      {&PowerUps::SpeedUp, &Stored::Speed, 24.95f, 25.05f},
      {&PowerUps::SpeedUp, &Stored::Speed, 25.0f, 25.1f},
      {&PowerUps::SpeedUp, &Stored::Speed, 25.1f, 25.1f},
      {&PowerUps::BoostUp, &Stored::Boost, 30.0f, 30.1f},
      {&PowerUps::BoostUp, &Stored::Boost, 30.05f, 30.05f},
      {&PowerUps::BoostUp, &Stored::Boost, std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  Stored::Coin.Set(1000000);
  PowerUps& panel = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key->name) + " " + std::to_string(c.stored));
    // The value goes straight into the store after the start, so the purchase must work from the
    // stored value. 24.95 is within 25 and grows to 25.05; 25.1 is already past it and stays.
    c.key->Set(c.stored);
    // A purchase moves just one of the two levels, so their sum serves for either upgrade.
    const int level = Stored::SpeedLevel.Get() + Stored::BoostLevel.Get();
    (panel.*c.buy)();
    // NaN equals nothing, itself included, so it needs its own check, and the row's after value is
    // not read.
    if (std::isnan(c.stored)) {
      EXPECT_TRUE(std::isnan(c.key->Get()));
    } else {
      EXPECT_FLOAT_EQ(c.key->Get(), c.after);
    }
    EXPECT_EQ(Stored::SpeedLevel.Get() + Stored::BoostLevel.Get(), level + 1) << "the purchase still counts";
  }
}

TEST_F(PowerUpsTest, TheButtonsOfThePanelBuy) {
  Stored::Coin.Set(200);
  Open();
  // Goes through the button by name instead of calling PowerUp(), so the wiring is tested too: 200
  // coins less the first price of 50 leave 150.
  ASSERT_TRUE(PressButton("PowerUpButton"));
  EXPECT_EQ(Stored::PowerLevel.Get(), 2);
  EXPECT_EQ(Label("PowerLevelText"), "2");
  EXPECT_EQ(Label("UpgradeCoinText"), "150");
}

}  // namespace
