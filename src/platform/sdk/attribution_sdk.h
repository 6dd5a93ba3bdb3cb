#pragma once
// The install-attribution SDK: the game obtains its instance for the attribution key and asks
// it to connect. The development stand-in records each connect (never the key).
#include <memory>
#include <string>

#include "platform/sdk/sdk_journal.h"

class AttributionInstance {
 public:
  virtual ~AttributionInstance() = default;
  virtual void Connect() = 0;
};

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  // The instance for `apiKey` (the same one for every call with the same key).
  virtual AttributionInstance& GetInstance(const std::string& apiKey) = 0;

  // The SDK in use; a development stand-in (memory only) until another is installed.
  static AttributionSdk& active();
  static void Install(std::unique_ptr<AttributionSdk> sdk);
};

std::unique_ptr<AttributionSdk> MakeDevAttributionSdk(std::shared_ptr<SdkJournal> journal);
