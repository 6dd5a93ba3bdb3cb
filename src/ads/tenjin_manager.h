#pragma once
// Tells the install-attribution SDK that the app is in the foreground: when the scene starts and
// each time the app comes back from the background.
#include "platform/core/component.h"

class TenjinManager final : public Behaviour {
 public:
  void Start() override;
  // Resuming (false) connects again; going to the background sends nothing.
  void OnApplicationPause(bool pauseStatus) override;

  // Connects the attribution SDK's instance for this deployment's key (twice, as the SDK is
  // asked to).
  void TenjinConnect();
};
