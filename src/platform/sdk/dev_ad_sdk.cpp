// The development stand-in for the ad SDK: every load succeeds, and a shown ad is watched to
// the end at once; its notifications (reward, then hidden) arrive with the next delivery.
#include <deque>

#include "platform/sdk/ad_sdk.h"

namespace {

class DevAdSdk final : public AdSdk {
 public:
  void SetSdkKey(const std::string&) override {}
  void Initialize() override {}
  void SetHandler(Handler handler) override { handler_ = std::move(handler); }

  void Load(AdKind kind, const std::string& adUnitId) override {
    Queue({AdNotice::Type::Loaded, kind, adUnitId});
  }

  bool IsReady(AdKind kind, const std::string&) const override { return loaded_[Index(kind)]; }

  void Show(AdKind kind, const std::string& adUnitId, const std::string& placement) override {
    if (!loaded_[Index(kind)]) {
      Queue({AdNotice::Type::DisplayFailed, kind, adUnitId, -1});
      return;
    }
    loaded_[Index(kind)] = false;
    ++shown_;
    if (kind == AdKind::Rewarded) {
      Queue({AdNotice::Type::RewardReceived, kind, adUnitId, 0, placement, 1});
    }
    Queue({AdNotice::Type::Hidden, kind, adUnitId});
  }

  void DeliverPending() override {
    // Notices raised while delivering (a reload after a hide) wait for the next delivery.
    std::deque<AdNotice> batch;
    batch.swap(pending_);
    for (const AdNotice& notice : batch) {
      if (notice.type == AdNotice::Type::Loaded) loaded_[Index(notice.kind)] = true;
      if (handler_) handler_(notice);
    }
  }

  int shownCount() const override { return shown_; }

 private:
  static size_t Index(AdKind kind) { return kind == AdKind::Interstitial ? 0 : 1; }
  void Queue(AdNotice notice) { pending_.push_back(std::move(notice)); }

  Handler handler_;
  std::deque<AdNotice> pending_;
  bool loaded_[2] = {false, false};
  int shown_ = 0;
};

std::unique_ptr<AdSdk>& Installed() {
  static std::unique_ptr<AdSdk> sdk;
  return sdk;
}

}  // namespace

AdSdk& AdSdk::active() {
  if (!Installed()) Installed() = std::make_unique<DevAdSdk>();
  return *Installed();
}

void AdSdk::Install(std::unique_ptr<AdSdk> sdk) { Installed() = std::move(sdk); }
