#pragma once
// The upgrade panel of the menu: sells Speed, Power and Boost for coins, level by level. Levels,
// prices, values and coins all live in the stored settings; the panel keeps only what it last
// read. Every frame it dims the buttons of the upgrades the player cannot pay for.
#include <array>
#include <cstdint>

#include "match/stored_keys.h"
#include "platform/core/component.h"
#include "platform/ui/ui.h"

class PowerUps final : public Behaviour {
 public:
  // Upgrade indexes, in the panel's order.
  enum Upgrade { kSpeed = 0, kPower = 1, kBoost = 2 };
  static constexpr int kUpgradeCount = 3;
  static constexpr int kFirstPrice = 50;
  static constexpr int kPriceStep = 20;          // price added by a purchase
  static constexpr float kStep = 0.1f;           // value added by a purchase
  static constexpr float kSpeedBound = 25.0f;    // "Speed" grows while it is at most this
  static constexpr float kBoostBound = 30.0f;    // "Boost" grows while it is at most this
  static constexpr float kForceFloor = 420.0f;   // "Force" drops while it is at least this
  static constexpr float kForceStep = 0.5f;
  static constexpr float kUnaffordableAlpha = 0.137f;

  // Scene references, in the game's order.
  std::array<Handle<GameObject>, kUpgradeCount> Buttons;  // each with an image, and one on its second child
  std::array<Handle<Text>, kUpgradeCount> levelTexts;
  std::array<Handle<Text>, kUpgradeCount> costTexts;
  Handle<Text> coinText;

  // What the panel last read or wrote.
  int coinCount = 0;
  int speedLevel = 0, powerLevel = 0, boostLevel = 0;
  int speedPrice = 0, powerPrice = 0, boostPrice = 0;
  int zam = 0;  // price increase per purchase
  float speed = 0.0f, force = 0.0f, boostspeed = 0.0f;

  void Start() override;
  void Update() override;

  // Controls bound in the scene.
  void SpeedUp();
  void PowerUp();
  void BoostUp();

  // The stored level and price keys of upgrade `k`.
  static const IntKey& LevelKey(int k);
  static const IntKey& PriceKey(int k);
  // Stores upgrade `k` at `level` (1 or more) as the purchases from level 1 up would have left
  // it: the level, the next price and the value those purchases grew from the stored one.
  static void StoreAsBought(int k, int level);
  // What the purchase at `level` (1 or more) costs: the first price, raised by every purchase.
  static int64_t PriceAt(int level);

 private:
  // Takes the price of upgrade `k` when the coins cover it, raising its level, price and value,
  // all stored as one; false when the coins do not cover it or the store failed. The coin label
  // is refreshed in every case.
  bool Buy(int k);
  void ShowCoins();
  int& levelField(int k);
  int& priceField(int k);
};
