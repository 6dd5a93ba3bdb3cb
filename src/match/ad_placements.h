#pragma once
// The game's ad placements, one row each: the placement's name (what the ad SDK is told), the
// kind of ad it shows, the control that asks for it, what a watched ad pays, and the progression
// events and stored counter of a paid one. The UI binds the controls from this table, the
// match's entry points ask by row, and the ad manager pays by row, so a new placement is a new
// row (plus a new kind of reward, if it pays in a new way).
#include <string_view>

#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "platform/sdk/ad_sdk.h"

enum class AdReward {
  None,              // the ad itself is the point (the interstitial before the next level)
  Coins,             // `coins` onto the balance
  DoubleMatchTotal,  // twice the match's coin total onto the balance
};

struct AdPlacement {
  std::string_view name;
  AdKind kind;
  const char* button;  // the control that asks for it
  AdReward reward;
  int coins;  // for AdReward::Coins
  // Sent when the ad pays: `event`, then `countedEvent` with the new value of `counter`.
  std::string_view event;
  IntKey counter;
  std::string_view countedEvent;
  bool nextLevelAtClose;  // the next level may load once the ad has closed
};

inline constexpr AdPlacement kAdPlacements[] = {
    {"Gift", AdKind::Rewarded, SceneName::GiftButton, AdReward::Coins, 200, "MainMenuRewardGold",
     Stored::Gold_Reward_MainMenu, "Gold_Reward_MainMenu", false},
    {"2xCoin", AdKind::Rewarded, SceneName::RewardAd, AdReward::DoubleMatchTotal, 0, "ContinueButtonRewardAD",
     Stored::ContinueButtonRewardAD, "ContinueButtonRewardAD", true},
    {"Nothanks", AdKind::Interstitial, SceneName::NextLevel, AdReward::None, 0, "INTER_120", Stored::INTER_MainMenu,
     "INTER_120_PP_", true},
};

// The rows by the game's names for them.
namespace ad_placement {
inline constexpr const AdPlacement& Gift = kAdPlacements[0];
inline constexpr const AdPlacement& DoubleCoins = kAdPlacements[1];
inline constexpr const AdPlacement& NoThanks = kAdPlacements[2];
}  // namespace ad_placement

// The placement named `name` that shows an ad of `kind`, or null.
constexpr const AdPlacement* FindAdPlacement(std::string_view name, AdKind kind) {
  for (const AdPlacement& p : kAdPlacements) {
    if (p.name == name && p.kind == kind) return &p;
  }
  return nullptr;
}
