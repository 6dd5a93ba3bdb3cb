// Development stand-ins for the analytics and the attribution SDKs: they do nothing but record
// what the game sends them.
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/attribution_sdk.h"

namespace {

// The switch names every status and has no default; the line after it answers for a value cast
// from outside the enum, so the function returns a string in every case.
const char* StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "Unknown";
}

// Holds a share of the journal, so the lines stay writable after the caller drops its own pointer.
// The journal is used without a check, so it must not be null.
class DevAnalyticsSdk final : public AnalyticsSdk {
 public:
  explicit DevAnalyticsSdk(std::shared_ptr<SdkJournal> journal) : journal_(std::move(journal)) {}
  void Initialize() override { journal_->Write("analytics", "initialize"); }
  void NewProgressionEvent(ProgressionStatus status, const std::string& name) override {
    journal_->Write("analytics", "progression", {{"status", StatusName(status)}, {"name", name}});
  }

 private:
  std::shared_ptr<SdkJournal> journal_;
};

class DevAttributionInstance final : public AttributionInstance {
 public:
  explicit DevAttributionInstance(std::shared_ptr<SdkJournal> journal) : journal_(std::move(journal)) {}
  void Connect() override { journal_->Write("attribution", "connect"); }

 private:
  std::shared_ptr<SdkJournal> journal_;
};

// The key only selects the instance; the stand-in keeps one and never records the key.
class DevAttributionSdk final : public AttributionSdk {
 public:
  // The journal goes straight to the one instance; the SDK object itself writes nothing.
  explicit DevAttributionSdk(std::shared_ptr<SdkJournal> journal) : instance_(std::move(journal)) {}
  // The reference points into this object, so it holds only until another SDK is installed in its
  // place.
  AttributionInstance& GetInstance(const std::string&) override { return instance_; }

 private:
  DevAttributionInstance instance_;
};

// Starts empty and is built on first use, so it works whatever order other static objects are
// initialised in.
std::unique_ptr<AnalyticsSdk>& InstalledAnalytics() {
  static std::unique_ptr<AnalyticsSdk> sdk;
  return sdk;
}

std::unique_ptr<AttributionSdk>& InstalledAttribution() {
  static std::unique_ptr<AttributionSdk> sdk;
  return sdk;
}

}  // namespace

std::unique_ptr<AnalyticsSdk> MakeDevAnalyticsSdk(std::shared_ptr<SdkJournal> journal) {
  return std::make_unique<DevAnalyticsSdk>(std::move(journal));
}

std::unique_ptr<AttributionSdk> MakeDevAttributionSdk(std::shared_ptr<SdkJournal> journal) {
  return std::make_unique<DevAttributionSdk>(std::move(journal));
}

AnalyticsSdk& AnalyticsSdk::active() {
  if (!InstalledAnalytics()) InstalledAnalytics() = MakeDevAnalyticsSdk(std::make_shared<SdkJournal>());
  return *InstalledAnalytics();
}
void AnalyticsSdk::Install(std::unique_ptr<AnalyticsSdk> sdk) { InstalledAnalytics() = std::move(sdk); }

AttributionSdk& AttributionSdk::active() {
  // This fallback journal is its own, apart from the one the analytics fallback writes to.
  if (!InstalledAttribution()) InstalledAttribution() = MakeDevAttributionSdk(std::make_shared<SdkJournal>());
  return *InstalledAttribution();
}
void AttributionSdk::Install(std::unique_ptr<AttributionSdk> sdk) { InstalledAttribution() = std::move(sdk); }
