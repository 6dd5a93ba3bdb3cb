#include "menu/power_ups.h"

#include <cmath>
#include <limits>
#include <string>

namespace {
void Show(const Handle<Text>& label, int value) {
  if (Text* t = label.get()) t->text = std::to_string(value);
}

// The stored value grown by one step while it is at most `bound`. A stored value that is not a
// number stays as it is: the upgrade never writes a value that is not finite.
void Grow(const FloatKey& key, float bound, float& field) {
  field = key.Get();
  if (std::isfinite(field) && field <= bound) {
    field += PowerUps::kStep;
    key.Set(field);
  }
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

void PowerUps::Start() {
  zam = 20;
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
  const bool paid = price >= 0 && coinCount >= price;
  if (paid) {
    coinCount -= price;
    Stored::Coin.Set(coinCount);
    level = levelKey.Add(1);
    Show(levelTexts[static_cast<size_t>(k)], level);
    price = priceKey.Add(zam);
    Show(costTexts[static_cast<size_t>(k)], price);
  }
  ShowCoins();
  return paid;
}

void PowerUps::ShowCoins() { Show(coinText, Stored::Coin.Get()); }

void PowerUps::SpeedUp() {
  if (Buy(kSpeed)) Grow(Stored::Speed, kSpeedBound, speed);
}

void PowerUps::BoostUp() {
  if (Buy(kBoost)) Grow(Stored::Boost, kBoostBound, boostspeed);
}

// "Force" only ever drops from 420 or more, which nothing stores, so a purchase leaves it as it
// is; what a Power level does in play is read from "PowerLevel" (the push on bots).
void PowerUps::PowerUp() {
  if (!Buy(kPower)) return;
  force = Stored::Force.Get();
  if (force >= kForceFloor) {
    force -= kForceStep;
    Stored::Force.Set(force);
  }
}
