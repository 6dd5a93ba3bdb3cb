#pragma once
// The analytics SDK: initialised once per run, then told of progression events (a status and
// a name). The development stand-in writes what it is sent to analytics.jsonl.
#include <memory>
#include <string>

#include "platform/sdk/sdk_journal.h"

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void Initialize() = 0;
  virtual void NewProgressionEvent(ProgressionStatus status, const std::string& name) = 0;

  // The SDK in use; a development stand-in (memory only) until another is installed.
  static AnalyticsSdk& active();
  static void Install(std::unique_ptr<AnalyticsSdk> sdk);
};

// The development stand-in: records each call on `journal` (shared with the attribution
// stand-in, so one file holds both in the order they came).
std::unique_ptr<AnalyticsSdk> MakeDevAnalyticsSdk(std::shared_ptr<SdkJournal> journal);
