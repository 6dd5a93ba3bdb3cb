#pragma once
// What a purchase in the shop feels like: a short ring (unless the sound is off) and a burst
// of light over the card bought, growing and fading out. The coins count down on the badge by
// themselves (the badge follows the stored balance).
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/ui.h"

class PurchaseCheer final : public Behaviour {
 public:
  static constexpr float kBurstSeconds = 0.5f;
  // Rings and sets off `burst` (a hidden UI object over the card, its rectangle at full size).
  void Cheer(GameObject* burst);
  void Update() override;

  Handle<AudioSource> source;
  AudioClipRef clip;

 private:
  struct Burst {
    Handle<GameObject> object;
    Anchors full;  // the rectangle at full size
    float elapsed = 0.0f;
  };
  std::vector<Burst> bursts_;
};
