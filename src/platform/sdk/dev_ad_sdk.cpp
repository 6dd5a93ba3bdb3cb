// The development stand-in for the ad SDK. Loads succeed, unless the fault settings make the
// next ones fail; a shown ad is watched to the end at once (headless) or put on screen as a
// placeholder panel (window). Faults also make the next shows fail to display or close early.
// Every call and every notification is written to the journal, never the key or the unit ids.
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/ad_sdk.h"
#include "platform/sdk/dev_ad_panel.h"

namespace {

// Error codes the stand-in reports (a real SDK has its own; the game ignores them).
constexpr int kNoFill = 204;
constexpr int kNotReady = -23;
constexpr int kDisplayFault = -5201;

class DevAdSdk final : public AdSdk {
 public:
  DevAdSdk(const DevAdOptions& options, DevAdDisplay display, std::shared_ptr<SdkJournal> journal)
      : options_(options), display_(display), journal_(std::move(journal)) {}

  void SetSdkKey(const std::string& key) override {
    journal_->Write("ads", "set_sdk_key", {{"key_length", static_cast<int>(key.size())}});
  }
  void Initialize() override { journal_->Write("ads", "initialize"); }
  void SetHandlers(AdKind kind, AdHandlers handlers) override { slot(kind).handlers = std::move(handlers); }

  void Load(AdKind kind, const std::string& adUnitId) override {
    Slot& s = slot(kind);
    if (s.loading || s.loaded) {
      journal_->Write("ads", "load", {{"kind", AdKindName(kind)}, {"ignored", s.loaded ? "loaded" : "loading"}});
      return;
    }
    journal_->Write("ads", "load", {{"kind", AdKindName(kind)}});
    s.loading = true;
    if (options_.failLoads > 0) {
      --options_.failLoads;
      Queue({Notice::LoadFailed, kind, adUnitId, kNoFill});
    } else {
      Queue({Notice::Loaded, kind, adUnitId});
    }
  }

  // One ad at a time: nothing is ready while an ad is on screen.
  bool IsReady(AdKind kind, const std::string&) const override { return slot(kind).loaded && !showing_; }

  void Show(AdKind kind, const std::string& adUnitId, const std::string& placement) override {
    journal_->Write("ads", "show", {{"kind", AdKindName(kind)}, {"placement", placement}});
    Slot& s = slot(kind);
    if (!s.loaded || showing_) {
      Queue({Notice::DisplayFailed, kind, adUnitId, kNotReady});
      return;
    }
    s.loaded = false;
    ++shown_;
    if (options_.failDisplays > 0) {
      --options_.failDisplays;
      Queue({Notice::DisplayFailed, kind, adUnitId, kDisplayFault});
      return;
    }
    if (options_.closeEarly > 0) {
      --options_.closeEarly;
      journal_->Write("ads", "closed_early", {{"kind", AdKindName(kind)}});
      Queue({Notice::Hidden, kind, adUnitId});
      return;
    }
    if (display_ == DevAdDisplay::Instant) {
      if (kind == AdKind::Rewarded) Queue({Notice::Reward, kind, adUnitId});
      Queue({Notice::Hidden, kind, adUnitId});
      return;
    }
    showing_ = OnScreen{kind, adUnitId, DevAdPanel::Open(kind, placement, static_cast<float>(options_.seconds))};
  }

  void DeliverPending() override {
    WatchPanel();
    // Notices raised while delivering (a reload after a hide) wait for the next delivery. The
    // two lists trade places and keep their room, so a frame with nothing to say allocates nothing.
    if (pending_.empty() || !delivering_.empty()) return;  // nothing new, or called from a handler
    delivering_.swap(pending_);
    for (const Notice& notice : delivering_) Deliver(notice);
    delivering_.clear();
  }

  int shownCount() const override { return shown_; }

 private:
  struct Notice {
    enum Type { Loaded, LoadFailed, DisplayFailed, Hidden, Reward };
    Type type;
    AdKind kind;
    std::string adUnitId;
    int errorCode = 0;
  };
  struct Slot {
    bool loading = false;
    bool loaded = false;
    AdHandlers handlers;
  };
  struct OnScreen {
    AdKind kind;
    std::string adUnitId;
    Handle<DevAdPanel> panel;
    bool rewardSent = false;
  };

  Slot& slot(AdKind kind) { return slots_[kind == AdKind::Interstitial ? 0 : 1]; }
  const Slot& slot(AdKind kind) const { return slots_[kind == AdKind::Interstitial ? 0 : 1]; }
  void Queue(Notice notice) { pending_.push_back(std::move(notice)); }

  // The panel on screen: the reward once it has been watched to the end, the hide once it is
  // closed (or gone with the engine that drew it).
  void WatchPanel() {
    if (!showing_) return;
    OnScreen& ad = *showing_;
    DevAdPanel* panel = ad.panel.get();
    if (ad.kind == AdKind::Rewarded && !ad.rewardSent && panel && panel->watchedToEnd()) {
      ad.rewardSent = true;
      Queue({Notice::Reward, ad.kind, ad.adUnitId});
    }
    if (panel && !panel->closed()) return;
    if (panel) Engine::current().Destroy(panel->gameObject());
    Queue({Notice::Hidden, ad.kind, ad.adUnitId});
    showing_.reset();
  }

  void Deliver(const Notice& n) {
    Slot& s = slot(n.kind);
    const AdHandlers& h = s.handlers;
    const char* kind = AdKindName(n.kind);
    switch (n.type) {
      case Notice::Loaded:
        s.loading = false;
        s.loaded = true;
        journal_->Write("ads", "loaded", {{"kind", kind}});
        if (h.loaded) h.loaded(n.adUnitId);
        break;
      case Notice::LoadFailed:
        s.loading = false;
        journal_->Write("ads", "load_failed", {{"kind", kind}, {"error", n.errorCode}});
        if (h.loadFailed) h.loadFailed(n.adUnitId, n.errorCode);
        break;
      case Notice::DisplayFailed:
        journal_->Write("ads", "display_failed", {{"kind", kind}, {"error", n.errorCode}});
        if (h.displayFailed) h.displayFailed(n.adUnitId, n.errorCode);
        break;
      case Notice::Hidden:
        journal_->Write("ads", "hidden", {{"kind", kind}});
        if (h.hidden) h.hidden(n.adUnitId);
        break;
      case Notice::Reward:
        journal_->Write("ads", "reward", {{"kind", kind}});
        if (h.rewardReceived) h.rewardReceived(n.adUnitId, "coins", 1);
        break;
    }
  }

  DevAdOptions options_;
  DevAdDisplay display_;
  std::shared_ptr<SdkJournal> journal_;
  Slot slots_[2];
  std::optional<OnScreen> showing_;
  std::vector<Notice> pending_;
  std::vector<Notice> delivering_;
  int shown_ = 0;
};

std::unique_ptr<AdSdk>& Installed() {
  static std::unique_ptr<AdSdk> sdk;
  return sdk;
}

}  // namespace

const char* AdKindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded"; }

std::unique_ptr<AdSdk> MakeDevAdSdk(const DevAdOptions& options, DevAdDisplay display,
                                    std::shared_ptr<SdkJournal> journal) {
  return std::make_unique<DevAdSdk>(options, display, std::move(journal));
}

AdSdk& AdSdk::active() {
  if (!Installed()) Install(nullptr);
  return *Installed();
}

void AdSdk::Install(std::unique_ptr<AdSdk> sdk) {
  if (!sdk) {
    sdk = MakeDevAdSdk(SdkSettings::Current().devAds, DevAdDisplay::Instant, std::make_shared<SdkJournal>());
  }
  Installed() = std::move(sdk);
}
