#include "ads/max_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "match/game_controller.h"
#include "match/standings.h"
#include "platform/core/log.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/sdk_settings.h"

void MaxManager::Awake() {
  if (_instance && _instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
  DontDestroyOnLoad(gameObject());
  const SdkSettings& settings = SdkSettings::Current();
  interstitialAdUnitId = settings.interstitialAdUnitId;
  rewardedAdUnitId = settings.rewardedAdUnitId;
  AnalyticsSdk::active().Initialize();
}

void MaxManager::Start() {
  Time::SetTimeScale(1.0f);
  AdSdk& sdk = AdSdk::active();
  sdk.SetSdkKey(SdkSettings::Current().adSdkKey);
  sdk.Initialize();
  // The first loads go out at once, without waiting for the SDK to report that it is ready.
  InitializeInterstitialAds();
  InitializeRewardedAds();
}

// The SDK's notifications arrive here, on the main loop, even while the game is frozen.
void MaxManager::Update() { AdSdk::active().DeliverPending(); }

namespace {
// A handler that calls `handler` on the manager while it exists; what the SDK passes is unused.
auto Call(Handle<MaxManager> self, void (MaxManager::*handler)()) {
  return [self, handler](auto&&...) {
    if (MaxManager* manager = self.get()) (manager->*handler)();
  };
}
}  // namespace

AdHandlers MaxManager::Handlers(AdKind kind, void (MaxManager::*displayFailed)(), void (MaxManager::*hidden)()) {
  const Handle<MaxManager> self = this;
  AdHandlers handlers;
  handlers.loaded = Call(self, &MaxManager::OnLoaded);
  handlers.loadFailed = [self, kind](const std::string&, int) {
    if (MaxManager* manager = self.get()) manager->OnLoadFailed(kind);
  };
  handlers.displayFailed = Call(self, displayFailed);
  handlers.hidden = Call(self, hidden);
  return handlers;
}

void MaxManager::InitializeInterstitialAds() {
  AdSdk::active().SetHandlers(AdKind::Interstitial, Handlers(AdKind::Interstitial, &MaxManager::OnInterstitialDisplayFailed,
                                                             &MaxManager::OnInterstitialHidden));
  LoadInterstitial();
}

void MaxManager::InitializeRewardedAds() {
  AdHandlers handlers = Handlers(AdKind::Rewarded, &MaxManager::OnRewardedDisplayFailed, &MaxManager::OnRewardedHidden);
  handlers.rewardReceived = Call(this, &MaxManager::OnRewardReceived);
  AdSdk::active().SetHandlers(AdKind::Rewarded, std::move(handlers));
  LoadRewardedAd();
}

void MaxManager::LoadInterstitial() { AdSdk::active().Load(AdKind::Interstitial, interstitialAdUnitId); }
void MaxManager::LoadRewardedAd() { AdSdk::active().Load(AdKind::Rewarded, rewardedAdUnitId); }

void MaxManager::ShowInter(const std::string& value) {
  Show(AdKind::Interstitial, interstitialAdUnitId, value, currentInter);
}

void MaxManager::ShowRewarded(const std::string& value) { Show(AdKind::Rewarded, rewardedAdUnitId, value, currentreward); }

void MaxManager::Show(AdKind kind, const std::string& unitId, const std::string& value, std::string& placement) {
  AdSdk& sdk = AdSdk::active();
  if (!sdk.IsReady(kind, unitId)) return;
  // One ad at a time: a second request would replace the placement of the ad on screen, and
  // its reward would pay for the other placement.
  if (onScreen_) {
    Debug::Log(Str("MaxManager: an ad is on screen; \"", value, "\" is not shown"));
    return;
  }
  Time::SetTimeScale(0.0f);
  StopMusic("Pause");
  placement = value;
  onScreen_ = kind;
  rewardDue_ = kind == AdKind::Rewarded;
  sdk.Show(kind, unitId, value);
}

bool MaxManager::LeaveScreen(AdKind kind) {
  if (onScreen_ != kind) return false;
  onScreen_.reset();
  rewardDue_ = false;
  Time::SetTimeScale(1.0f);
  return true;
}

void MaxManager::OnLoaded() { retryAttempt = 0; }

// Waits 2, 4, 8 .. 64 seconds before the next try; one counter for both kinds.
void MaxManager::OnLoadFailed(AdKind kind) {
  retryAttempt = std::min(retryAttempt, std::numeric_limits<int>::max() - 1) + 1;
  const float delay = static_cast<float>(1 << std::min(6, retryAttempt));
  Debug::Log(Str("MaxManager: ", AdKindName(kind), " ad failed to load; next try in ", delay, " s"));
  if (kind == AdKind::Interstitial) {
    Invoke([this] { LoadInterstitial(); }, delay);
  } else {
    Invoke([this] { LoadRewardedAd(); }, delay);
  }
}

// A failed display grants nothing and leaves the sound stopped.
void MaxManager::OnInterstitialDisplayFailed() {
  LeaveScreen(AdKind::Interstitial);
  LoadInterstitial();
}

void MaxManager::OnRewardedDisplayFailed() {
  LeaveScreen(AdKind::Rewarded);
  LoadRewardedAd();
}

// An interstitial pays when it closes.
void MaxManager::OnInterstitialHidden() {
  if (LeaveScreen(AdKind::Interstitial)) {
    GiveReward(AdKind::Interstitial, currentInter);
    AfterClose();
  }
  LoadInterstitial();
}

// A rewarded ad closed before its reward pays nothing, and the sound stays stopped.
void MaxManager::OnRewardedHidden() {
  if (LeaveScreen(AdKind::Rewarded)) AfterClose();
  nextLevelAtClose_ = false;
  musicAtClose_ = false;
  LoadRewardedAd();
}

void MaxManager::AfterClose() {
  if (nextLevelAtClose_) GameController::NextlevelIsOkay = true;
  if (musicAtClose_) StopMusic("Play");
  nextLevelAtClose_ = false;
  musicAtClose_ = false;
}

void MaxManager::OnRewardReceived() {
  // Once per ad on screen: a repeated notice, or one after the ad has closed, pays nothing.
  if (onScreen_ == AdKind::Rewarded && rewardDue_) {
    rewardDue_ = false;
    GiveReward(AdKind::Rewarded, currentreward);
  }
  LoadRewardedAd();
}

// Pays the reward now; a rewarded ad may still be on screen with the game frozen, so the time
// scale, the sound and the move to the next level follow when it closes.
void MaxManager::GiveReward(AdKind kind, const std::string& value) {
  const AdPlacement* placement = FindAdPlacement(value, kind);
  if (!placement) return;
  CountEvent(placement->event, placement->counter, placement->countedEvent);
  switch (placement->reward) {
    case AdReward::None:
      break;
    case AdReward::Coins:
      Standings::AddCoins(placement->coins);
      break;
    case AdReward::DoubleMatchTotal: {
      const int64_t doubled = 2 * static_cast<int64_t>(Standings::matchTotal);
      Standings::AddCoins(static_cast<int>(std::clamp<int64_t>(doubled, 0, std::numeric_limits<int>::max())));
      break;
    }
  }
  if (placement->reward != AdReward::None) GameController::CoinIsChanged = true;
  nextLevelAtClose_ = placement->nextLevelAtClose;
  musicAtClose_ = true;
}

void MaxManager::CountEvent(std::string_view event, const IntKey& counter, std::string_view countedEvent) {
  AnalyticsSdk& analytics = AnalyticsSdk::active();
  analytics.NewProgressionEvent(ProgressionStatus::Complete, std::string(event));
  const int n = counter.Add(1);
  analytics.NewProgressionEvent(ProgressionStatus::Complete, std::string(countedEvent) + std::to_string(n));
}

void MaxManager::StopMusic(const std::string& CurrentValue) {
  allAudioSources.clear();
  for (AudioSource* source : Engine::current().Components<AudioSource>()) {
    if (source->isActiveAndEnabled()) allAudioSources.push_back(source);
  }
  for (const Handle<AudioSource>& source : allAudioSources) {
    if (CurrentValue == "Play") {
      source->Play();
    } else {
      source->Stop();
    }
  }
}
