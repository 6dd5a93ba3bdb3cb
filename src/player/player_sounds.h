#pragma once
// Plays the drag-steered player's effects through the holder's audio sources, only while a
// match runs.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

class PlayerSounds final : public Behaviour {
 public:
  void Start() override;

  void JumpSound();
  void HexSound();
  void CoinSound();
  void PunchSound() {}  // the drag-steered player makes no bump sound

  std::vector<AudioClipRef> sounds;
  Handle<AudioSource> aSource;
  Handle<AudioSource> aSourceHex;
  Handle<GameObject> gm;

 private:
  void PlayClip(const Handle<AudioSource>& source, size_t clip);
};
