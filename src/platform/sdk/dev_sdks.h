#pragma once
// Puts the development stand-ins of the three SDKs in place for one game session.
#include <memory>

#include "platform/sdk/sdk_journal.h"
#include "platform/sdk/sdk_settings.h"

struct DevSdkRecords {
  std::shared_ptr<SdkJournal> analytics;  // analytics and attribution: analytics.jsonl
  std::shared_ptr<SdkJournal> ads;        // the ad stand-in: ads.jsonl
};

// Installs `settings` and fresh stand-ins of the ad, analytics and attribution SDKs. They record
// into settings.recordDir when it is set (else in memory only), and on standard output when
// settings.recordOnStdout says so. Ads are shown as the settings
// say, else as `defaultDisplay`.
DevSdkRecords InstallDevelopmentSdks(const SdkSettings& settings, DevAdDisplay defaultDisplay);

inline constexpr const char* kAnalyticsRecordFile = "analytics.jsonl";
inline constexpr const char* kAdsRecordFile = "ads.jsonl";
