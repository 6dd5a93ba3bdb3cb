// A purchase is stored whole or not at all. Each write of each kind of purchase fails in turn;
// after every case the store holds exactly what it held before the press, the shop shows what it
// showed before, and the save notice says why; with no failure the whole purchase is stored.
#include <map>
#include <vector>

#include "content/ui_content.h"
#include "content/upgrades_content.h"
#include "match/scene_names.h"
#include "menu/menu_fixture.h"
#include "support/failing_prefs_store.h"

namespace {

struct PurchaseKind {
  const char* name;
  std::vector<std::string> steps;   // presses that lead to the buy button
  const char* buy;
  std::vector<std::string> labels;  // what shows the purchase, or its absence
  std::vector<std::string> stored;  // keys a whole purchase writes
};

const PurchaseKind kKinds[] = {
    {"cat's skin 3", {SceneName::ShopButton, "AnimalSelect1", "SkinsTab"}, "SkinBuy3",
     {"SkinSelectText3", "SkinSelectText0", "MenuCoinText"}, {"Coin", "1Bought3", "CurrentSelectedCatSkin"}},
    {"face 2 as the bear", {SceneName::ShopButton, "AnimalSelect2", "FacesTab"}, "FaceBuy2",
     {"FaceSelectText2", "FaceSelectText0", "MenuCoinText"}, {"Coin", "BoughtFace2", "CurrentSelectedBearFace"}},
    {"speed", {}, SceneName::UpgradeButtons[0], {"SpeedLevelText", "SpeedCostText", "UpgradeCoinText"},
     {"Coin", "SpeedLevel", "SpeedPrice", "Speed"}},
    {"power", {}, SceneName::UpgradeButtons[1], {"PowerLevelText", "PowerCostText", "UpgradeCoinText"},
     {"Coin", "PowerLevel", "PowerPrice"}},
    {"boost", {}, SceneName::UpgradeButtons[2], {"BoostLevelText", "BoostCostText", "UpgradeCoinText"},
     {"Coin", "BoostLevel", "BoostPrice", "Boost"}},
    // Not bought, but one act all the same: the animal and its copy.
    {"the cat chosen", {SceneName::ShopButton}, "AnimalSelect1", {"AnimalSelectText1", "AnimalSelectText0"},
     {"AnimalType", "AnimalAvatar"}},
};

class PurchaseStoreTest : public MenuScene {
 protected:
  // Starts the scene on a failing store holding 1000 coins and walks to the kind's buy button.
  FailingPrefsStore& Reach(const PurchaseKind& kind) {
    auto owned = std::make_unique<FailingPrefsStore>();
    FailingPrefsStore& store = *owned;
    PrefsStore::Install(std::move(owned));
    Stored::Coin.Set(1000);
    Start();
    for (const std::string& step : kind.steps) Press(step);
    Frames(1);
    return store;
  }
  std::map<std::string, std::string> Labels(const PurchaseKind& kind) const {
    std::map<std::string, std::string> shown;
    for (const std::string& name : kind.labels) shown[name] = LabelOf(name);
    shown[kind.buy] = Shown(kind.buy) ? "shown" : "hidden";
    shown["preview"] = std::to_string(Preview().animal);
    return shown;
  }
};

TEST_F(PurchaseStoreTest, EveryFailedWriteOfAPurchaseLeavesStoreAndShopAsTheyWere) {
  for (const PurchaseKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    FailingPrefsStore& counting = Reach(kind);
    const auto before = counting.All();
    counting.Arm(0);
    Press(kind.buy);
    const int writes = counting.writes();
    const auto bought = counting.All();
    for (const std::string& key : kind.stored) {
      EXPECT_TRUE(bought.count(key) && (!before.count(key) || bought.at(key) != before.at(key))) << key;
    }
    ASSERT_GE(writes, static_cast<int>(kind.stored.size()));

    for (int failAt = 1; failAt <= writes; ++failAt) {
      SCOPED_TRACE("write " + std::to_string(failAt) + " of " + std::to_string(writes) + " fails");
      FailingPrefsStore& store = Reach(kind);
      const auto stored = store.All();
      const auto shown = Labels(kind);
      EXPECT_EQ(LabelOf(SceneName::SaveNotice), "");
      store.Arm(failAt);
      Press(kind.buy);
      Frames(1);
      EXPECT_EQ(store.All(), stored);
      EXPECT_EQ(Labels(kind), shown);
      EXPECT_EQ(LabelOf(SceneName::SaveNotice), "Not saved: no space left on the device");
    }
  }
}

}  // namespace
