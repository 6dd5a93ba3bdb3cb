#pragma once
// The ad manager on "MAXMANAGER": keeps one interstitial and one rewarded ad loaded, shows them
// on request with the game frozen (time scale 0), and grants what a watched ad earns. The first
// manager survives scene reloads; a copy in a reloaded scene removes itself.
#include <string>
#include <vector>

#include "match/ad_requests.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/sdk/ad_sdk.h"

class MaxManager final : public Behaviour, public AdRequests {
 public:
  static inline Handle<MaxManager> _instance;
  // Development ad units; a deployment sets its own.
  static inline std::string interstitialAdUnitId = "0c4d3b2a19f8e7d6";
  static inline std::string rewardedAdUnitId = "6d7e8f91a2b3c4d0";
  static inline std::string currentreward;
  static inline std::string currentInter;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Shows the ad of that kind for `value` (a placement) if one is ready; else does nothing.
  void ShowInter(const std::string& value) override;
  void ShowRewarded(const std::string& value) override;

  void LoadInterstitial();
  void LoadRewardedAd();
  // "Play" starts every active audio source; anything else ("Pause") stops them.
  void StopMusic(const std::string& CurrentValue);

  static constexpr int kGiftCoins = 200;

 private:
  // Freezes the game, stops the music and shows the ad of `kind` when one is ready; `placement`
  // keeps `value` for when the ad ends.
  void Show(AdKind kind, const std::string& unitId, const std::string& value, std::string& placement);
  void OnAdNotice(const AdNotice& notice);
  void OnLoadFailed(AdKind kind);
  void OnInterstitialHidden();
  void GiveReward();

  int retryAttempt = 0;
  std::vector<Handle<AudioSource>> allAudioSources;
};
