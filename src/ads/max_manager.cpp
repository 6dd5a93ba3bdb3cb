#include "ads/max_manager.h"

#include <algorithm>

#include "match/game_controller.h"
#include "match/standings.h"
#include "player/player_move.h"

void MaxManager::Awake() {
  if (_instance && _instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
  DontDestroyOnLoad(gameObject());
}

void MaxManager::Start() {
  Time::SetTimeScale(1.0f);
  AdSdk& sdk = AdSdk::active();
  Handle<MaxManager> self = this;
  sdk.SetHandler([self](const AdNotice& notice) {
    if (MaxManager* manager = self.get()) manager->OnAdNotice(notice);
  });
  sdk.Initialize();
  LoadInterstitial();
  LoadRewardedAd();
}

// The SDK's notifications arrive here, on the main loop, even while the game is frozen.
void MaxManager::Update() { AdSdk::active().DeliverPending(); }

void MaxManager::LoadInterstitial() { AdSdk::active().Load(AdKind::Interstitial, interstitialAdUnitId); }
void MaxManager::LoadRewardedAd() { AdSdk::active().Load(AdKind::Rewarded, rewardedAdUnitId); }

void MaxManager::ShowInter(const std::string& value) {
  Show(AdKind::Interstitial, interstitialAdUnitId, value, currentInter);
}

void MaxManager::ShowRewarded(const std::string& value) { Show(AdKind::Rewarded, rewardedAdUnitId, value, currentreward); }

void MaxManager::Show(AdKind kind, const std::string& unitId, const std::string& value, std::string& placement) {
  AdSdk& sdk = AdSdk::active();
  if (!sdk.IsReady(kind, unitId)) return;
  Time::SetTimeScale(0.0f);
  StopMusic("Pause");
  placement = value;
  sdk.Show(kind, unitId, value);
}

void MaxManager::OnAdNotice(const AdNotice& notice) {
  const bool inter = notice.kind == AdKind::Interstitial;
  switch (notice.type) {
    case AdNotice::Type::Loaded:
      retryAttempt = 0;
      return;
    case AdNotice::Type::LoadFailed:
      OnLoadFailed(notice.kind);
      return;
    case AdNotice::Type::DisplayFailed:
      Time::SetTimeScale(1.0f);
      break;
    case AdNotice::Type::Hidden:
      if (inter) {
        OnInterstitialHidden();
      } else {
        Time::SetTimeScale(1.0f);
      }
      break;
    case AdNotice::Type::RewardReceived:
      GiveReward();
      break;
  }
  if (inter) {
    LoadInterstitial();
  } else {
    LoadRewardedAd();
  }
}

// Waits 2, 4, 8 .. 64 seconds before the next try; one counter for both kinds.
void MaxManager::OnLoadFailed(AdKind kind) {
  ++retryAttempt;
  const float delay = static_cast<float>(1 << std::min(6, retryAttempt));
  if (kind == AdKind::Interstitial) {
    Invoke([this] { LoadInterstitial(); }, delay);
  } else {
    Invoke([this] { LoadRewardedAd(); }, delay);
  }
}

void MaxManager::OnInterstitialHidden() {
  Time::SetTimeScale(1.0f);
  if (currentInter != "Nothanks") return;
  GameController::NextlevelIsOkay = true;
  StopMusic("Play");
}

void MaxManager::GiveReward() {
  Time::SetTimeScale(1.0f);
  if (currentreward == "2xCoin") {
    Standings::AddCoins(2 * PlayerMove::totally);
    GameController::NextlevelIsOkay = true;
  } else if (currentreward == "Gift") {
    Standings::AddCoins(kGiftCoins);
  } else {
    return;
  }
  GameController::CoinIsChanged = true;
  StopMusic("Play");
}

void MaxManager::StopMusic(const std::string& CurrentValue) {
  allAudioSources.clear();
  Engine::current().ForEachObject([this](GameObject& object) {
    for (const auto& component : object.components()) {
      auto* source = dynamic_cast<AudioSource*>(component.get());
      if (source && source->isActiveAndEnabled()) allAudioSources.push_back(source);
    }
  });
  for (const Handle<AudioSource>& source : allAudioSources) {
    if (CurrentValue == "Play") {
      source->Play();
    } else {
      source->Stop();
    }
  }
}
