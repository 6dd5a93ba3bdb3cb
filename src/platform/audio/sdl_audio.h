#pragma once
// The sound device: SDL2_mixer, with the game's clips synthesized when it opens. Each
// AudioSource gets a mixer channel of its own on its first Play; a muted source keeps playing
// at volume 0 (so muted music runs on, as the game expects), and a global mute (the window
// lost focus) silences every channel without changing the sources.
#include <memory>

#include "platform/audio/audio_source.h"

class SdlAudio final : public AudioBackend {
 public:
  SdlAudio();
  ~SdlAudio() override;  // closes the device
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the audio device, synthesizes the clips and becomes the active backend. Without a
  // device it logs one warning and returns false; the game then carries on silent.
  bool Open();
  // Stops every channel, frees the clips and the device; sources fall back to silence.
  void Close();
  bool isOpen() const;

  void SetGlobalMute(bool mute);
  bool globalMute() const { return globalMute_; }
  // The player's volumes (0..1): the music clip plays at `music`, every other clip at `effects`,
  // each on top of its source's own volume and mute.
  void SetVolumes(float music, float effects);

  // The mixer volume (0..128) of the source's channel; -1 when the source has no channel here.
  int ChannelVolume(const AudioSource& source) const;

  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void SetMute(AudioSource& source, bool mute) override;
  bool IsPlaying(const AudioSource& source) const override;

 private:
  struct Device;
  // The channel that `source` owns, or -1.
  int OwnedChannel(const AudioSource& source) const;
  int ClaimChannel(AudioSource& source);
  int VolumeFor(const AudioSource& source) const;
  void RefreshVolumes();

  std::unique_ptr<Device> device_;
  bool globalMute_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
};
