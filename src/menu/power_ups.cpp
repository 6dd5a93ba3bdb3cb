#include "menu/power_ups.h"

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/prefs/prefs_transaction.h"

namespace {
void Show(const Handle<Text>& label, int value) {
  if (Text* t = label.get()) t->text = std::to_string(value);
}

// The stored value grown by one step while it is at most `bound`; the value now stored. A stored
// value that is not a number stays as it is: the upgrade never writes a value that is not finite.
float Grow(const FloatKey& key, float bound) {
  float value = key.Get();
  if (std::isfinite(value) && value <= bound) {
    value += PowerUps::kStep;
    key.Set(value);
  }
  return value;
}

// "Force" only ever drops from 420 or more, which nothing stores, so a purchase leaves it as it
// is; what a Power level does in play is read from "PowerLevel" (the push on bots).
float Lower(const FloatKey& key) {
  float value = key.Get();
  if (value >= PowerUps::kForceFloor) {
    value -= PowerUps::kForceStep;
    key.Set(value);
  }
  return value;
}

void SetAlpha(GameObject* object, float alpha) {
  if (!object) return;
  if (auto* image = object->GetComponent<Image>()) image->color.w = alpha;
}
}  // namespace

const IntKey& PowerUps::LevelKey(int k) {
  static const std::array<IntKey, kUpgradeCount> keys{Stored::SpeedLevel, Stored::PowerLevel, Stored::BoostLevel};
  return keys[static_cast<size_t>(k)];
}

const IntKey& PowerUps::PriceKey(int k) {
  static const std::array<IntKey, kUpgradeCount> keys{Stored::SpeedPrice, Stored::PowerPrice, Stored::BoostPrice};
  return keys[static_cast<size_t>(k)];
}

int& PowerUps::levelField(int k) { return k == kSpeed ? speedLevel : k == kPower ? powerLevel : boostLevel; }
int& PowerUps::priceField(int k) { return k == kSpeed ? speedPrice : k == kPower ? powerPrice : boostPrice; }

int64_t PowerUps::PriceAt(int level) { return kFirstPrice + int64_t{kPriceStep} * (std::max(1, level) - 1); }

void PowerUps::StoreAsBought(int k, int level) {
  level = std::max(1, level);
  LevelKey(k).Set(level);
  PriceKey(k).Set(static_cast<int>(std::min<int64_t>(PriceAt(level), std::numeric_limits<int>::max())));
  if (k == kPower) return;
  const FloatKey& value = k == kSpeed ? Stored::Speed : Stored::Boost;
  const float bound = k == kSpeed ? kSpeedBound : kBoostBound;
  float grown = value.Get();
  // Past the bound a purchase grows nothing, so the loop ends there.
  for (int purchase = 1; purchase < level && std::isfinite(grown) && grown <= bound; ++purchase) {
    grown = Grow(value, bound);
  }
}

void PowerUps::Start() {
  zam = kPriceStep;
  for (int k = 0; k < kUpgradeCount; ++k) {
    int& level = levelField(k);
    level = LevelKey(k).Get();
    if (level == 0) {
      level = 1;
      LevelKey(k).Set(1);
    }
    Show(levelTexts[static_cast<size_t>(k)], level);
  }
  for (int k = 0; k < kUpgradeCount; ++k) {
    int& price = priceField(k);
    price = PriceKey(k).Get();
    if (price == 0) {
      price = kFirstPrice;
      PriceKey(k).Set(kFirstPrice);
    }
    Show(costTexts[static_cast<size_t>(k)], price);
  }
  ShowCoins();
}

// Coins that another screen adds or spends show in the button states at once; the coin label
// of this panel changes only at start and after a press.
void PowerUps::Update() {
  const int coins = Stored::Coin.Get();
  for (int k = 0; k < kUpgradeCount; ++k) {
    const float alpha = coins < PriceKey(k).Get() ? kUnaffordableAlpha : 1.0f;
    GameObject* button = Buttons[static_cast<size_t>(k)].get();
    SetAlpha(button, alpha);
    if (button && button->childCount() > 1) SetAlpha(button->GetChild(1), alpha);
  }
}

bool PowerUps::Buy(int k) {
  const IntKey& levelKey = LevelKey(k);
  const IntKey& priceKey = PriceKey(k);
  int& level = levelField(k);
  int& price = priceField(k);
  level = levelKey.Get();
  coinCount = Stored::Coin.Get();
  price = priceKey.Get();
  // A price below 0 (an edited store) would pay the player for buying.
  bool paid = false;
  if (price >= 0 && coinCount >= price) {
    // Coins, level, price and the upgrade's value are stored together or not at all; the panel
    // shows the purchase only once stored.
    PrefsTransaction purchase;
    Stored::Coin.Set(coinCount - price);
    const int newLevel = levelKey.Add(1);
    const int newPrice = priceKey.Add(zam);
    const float value = k == kSpeed ? Grow(Stored::Speed, kSpeedBound)
                        : k == kBoost ? Grow(Stored::Boost, kBoostBound)
                                      : Lower(Stored::Force);
    paid = purchase.Commit();
    if (paid) {
      coinCount -= price;
      level = newLevel;
      price = newPrice;
      (k == kSpeed ? speed : k == kBoost ? boostspeed : force) = value;
      Show(levelTexts[static_cast<size_t>(k)], level);
      Show(costTexts[static_cast<size_t>(k)], price);
    }
  }
  ShowCoins();
  return paid;
}

void PowerUps::ShowCoins() { Show(coinText, Stored::Coin.Get()); }

void PowerUps::SpeedUp() { Buy(kSpeed); }
void PowerUps::BoostUp() { Buy(kBoost); }
void PowerUps::PowerUp() { Buy(kPower); }
