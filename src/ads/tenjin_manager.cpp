/*
 * Scene start and resume share one connect path, which asks for the instance by key each time and
 * keeps no state between calls.
 */
#include "ads/tenjin_manager.h"

#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/sdk_settings.h"

void TenjinManager::Start() { TenjinConnect(); }

void TenjinManager::OnApplicationPause(bool pauseStatus) {
  if (!pauseStatus) TenjinConnect();
}

void TenjinManager::TenjinConnect() {
  AttributionInstance& instance = AttributionSdk::active().GetInstance(SdkSettings::Current().attributionKey);
  instance.Connect();
  instance.Connect();
}
