#pragma once
// The ad-mediation SDK behind the ad manager: one interstitial and one rewarded advertisement,
// each loaded, asked for readiness and shown by its ad unit id. The SDK reports through the
// handlers registered for each kind, always on the main loop: queued notifications are handed
// over when the owner calls DeliverPending (once a frame).
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/sdk_journal.h"
#include "platform/sdk/sdk_settings.h"

enum class AdKind { Interstitial, Rewarded };

const char* AdKindName(AdKind kind);  // "interstitial", "rewarded"

// The notifications of one kind; each receives the ad unit id. A rewarded ad also reports the
// reward (a label and an amount). Unset handlers are skipped.
struct AdHandlers {
  std::function<void(const std::string& adUnitId)> loaded;
  std::function<void(const std::string& adUnitId, int errorCode)> loadFailed;
  std::function<void(const std::string& adUnitId, int errorCode)> displayFailed;
  std::function<void(const std::string& adUnitId)> hidden;
  std::function<void(const std::string& adUnitId, const std::string& label, int amount)> rewardReceived;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize() = 0;
  virtual void SetHandlers(AdKind kind, AdHandlers handlers) = 0;
  virtual void Load(AdKind kind, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdKind kind, const std::string& adUnitId) const = 0;
  // Puts the ad on screen; its notifications follow through DeliverPending.
  virtual void Show(AdKind kind, const std::string& adUnitId, const std::string& placement) = 0;
  // Hands the queued notifications to the handlers (call on the main loop).
  virtual void DeliverPending() = 0;
  // How many ads have been put on screen (diagnostics and tests).
  virtual int shownCount() const = 0;

  // The SDK in use; the development stand-in until another is installed.
  static AdSdk& active();
  // Installs `sdk` (nullptr: a fresh development stand-in with the current settings' faults,
  // recording in memory only, ads watched at once).
  static void Install(std::unique_ptr<AdSdk> sdk);
};

// The development stand-in: loads succeed (unless `options` makes the next ones fail), an ad is
// shown as `display` says, and every call and outcome is written to `journal`.
std::unique_ptr<AdSdk> MakeDevAdSdk(const DevAdOptions& options, DevAdDisplay display,
                                    std::shared_ptr<SdkJournal> journal);
