#pragma once
// The ad-mediation SDK behind the ad manager: one interstitial and one rewarded advertisement,
// each loaded, asked for readiness and shown by its ad unit id. Notifications are queued and
// handed to the handler on the main loop, when the owner calls DeliverPending (once a frame).
#include <functional>
#include <memory>
#include <string>

enum class AdKind { Interstitial, Rewarded };

struct AdNotice {
  enum class Type { Loaded, LoadFailed, DisplayFailed, Hidden, RewardReceived };
  Type type = Type::Loaded;
  AdKind kind = AdKind::Interstitial;
  std::string adUnitId;
  int errorCode = 0;          // failures
  std::string rewardLabel;    // reward received
  int rewardAmount = 0;
};

class AdSdk {
 public:
  using Handler = std::function<void(const AdNotice&)>;
  virtual ~AdSdk() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize() = 0;
  virtual void SetHandler(Handler handler) = 0;
  virtual void Load(AdKind kind, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdKind kind, const std::string& adUnitId) const = 0;
  // Puts the ad on screen; its notifications follow through DeliverPending.
  virtual void Show(AdKind kind, const std::string& adUnitId, const std::string& placement) = 0;
  // Hands the queued notifications to the handler (call on the main loop).
  virtual void DeliverPending() = 0;
  // How many ads have been shown (diagnostics and tests).
  virtual int shownCount() const = 0;

  // The SDK in use; the development stand-in until another is installed.
  static AdSdk& active();
  // Installs `sdk` (nullptr: a fresh development stand-in).
  static void Install(std::unique_ptr<AdSdk> sdk);
};
