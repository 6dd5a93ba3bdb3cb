#pragma once
// The ad manager on "MAXMANAGER": keeps one interstitial and one rewarded ad loaded, shows them
// on request with the game frozen (time scale 0), grants what a watched ad earns and sends the
// progression events of those flows. The first manager survives scene reloads; a copy in a
// reloaded scene removes itself.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/ad_requests.h"
#include "match/stored_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/sdk/ad_sdk.h"

class MaxManager final : public Behaviour, public AdRequests {
 public:
  static inline Handle<MaxManager> _instance;
  // The ad units of this deployment, taken from its settings when the first manager is created.
  static inline std::string interstitialAdUnitId;
  static inline std::string rewardedAdUnitId;
  static inline std::string currentreward;
  static inline std::string currentInter;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Shows the ad of that kind for `value` (a placement) if one is ready; else does nothing.
  void ShowInter(const std::string& value) override;
  void ShowRewarded(const std::string& value) override;

  // Register one kind's handlers with the SDK and request its first load.
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void LoadInterstitial();
  void LoadRewardedAd();
  // "Play" starts every active audio source; anything else ("Pause") stops them.
  void StopMusic(const std::string& CurrentValue);

  // Consecutive load failures, shared by both kinds (tests and diagnostics).
  int retryAttempts() const { return retryAttempt; }
  bool adOnScreen() const { return onScreen_.has_value(); }

 private:
  // Freezes the game, stops the music and shows the ad of `kind` when one is ready; `placement`
  // keeps `value` for when the ad ends.
  void Show(AdKind kind, const std::string& unitId, const std::string& value, std::string& placement);
  // The four handlers every kind has: loads, and the given display failure and hide.
  AdHandlers Handlers(AdKind kind, void (MaxManager::*displayFailed)(), void (MaxManager::*hidden)());
  // The ad of `kind` has left the screen (hidden or failed to show): false if none was up.
  bool LeaveScreen(AdKind kind);

  void OnLoaded();
  void OnLoadFailed(AdKind kind);
  void OnInterstitialDisplayFailed();
  void OnInterstitialHidden();
  void OnRewardedDisplayFailed();
  void OnRewardedHidden();
  void OnRewardReceived();
  // Pays what the placement `value` of `kind` earns (see match/ad_placements.h): its events,
  // its coins, and the sound and the next level for when the ad closes.
  void GiveReward(AdKind kind, const std::string& value);
  // The ad has closed: what its reward left for this moment.
  void AfterClose();
  // Sends the flow's event, counts it in `counter` and sends the event named with the count.
  static void CountEvent(std::string_view event, const IntKey& counter, std::string_view countedEvent);

  int retryAttempt = 0;
  std::vector<Handle<AudioSource>> allAudioSources;
  std::optional<AdKind> onScreen_;  // the ad on screen, from its show until it leaves
  bool rewardDue_ = false;          // the rewarded ad on screen has not paid yet
  bool nextLevelAtClose_ = false;   // a reward that opens the next level was granted
  bool musicAtClose_ = false;       // a reward was granted: the sound resumes when the ad closes
};
