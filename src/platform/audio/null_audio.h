#pragma once
// The sound backend when no device is open (headless runs, tests, a machine without sound):
// every call is taken and nothing is heard. Sources never get a channel from it, so they keep
// their own state (a looping clip counts as playing until it is stopped).
#include "platform/audio/audio_source.h"

class NullAudio final : public AudioBackend {
 public:
  void Play(AudioSource&) override {}
  void Stop(AudioSource&) override {}
  void SetMute(AudioSource&, bool) override {}
  bool IsPlaying(const AudioSource&) const override { return false; }
};
