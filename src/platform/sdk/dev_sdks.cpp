#include "platform/sdk/dev_sdks.h"

#include "platform/sdk/ad_sdk.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/attribution_sdk.h"

namespace {
// An empty directory gives an empty path, which the journal takes as no file; "out" gives
// "out/ads.jsonl".
std::string RecordPath(const SdkSettings& settings, const char* file) {
  return settings.recordDir.empty() ? "" : settings.recordDir + "/" + file;
}
}  // namespace

DevSdkRecords InstallDevelopmentSdks(const SdkSettings& settings, DevAdDisplay defaultDisplay) {
  SdkSettings::Install(settings);
  DevSdkRecords records{
      std::make_shared<SdkJournal>(RecordPath(settings, kAnalyticsRecordFile), settings.recordOnStdout),
      std::make_shared<SdkJournal>(RecordPath(settings, kAdsRecordFile), settings.recordOnStdout)};
  AnalyticsSdk::Install(MakeDevAnalyticsSdk(records.analytics));
  AttributionSdk::Install(MakeDevAttributionSdk(records.analytics));
  AdSdk::Install(MakeDevAdSdk(settings.devAds, settings.devAds.display.value_or(defaultDisplay), records.ads));
  return records;
}
