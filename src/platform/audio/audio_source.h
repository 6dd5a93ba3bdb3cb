#pragma once
// Sound. Clips are named (the backend synthesizes "music", "jump", "coin", "tile", "bump");
// an AudioSource plays one clip at a time. Without an audio device the state still changes
// (tests read it) and nothing is heard.
#include <memory>
#include <string>

#include "platform/core/component.h"

struct AudioClip {
  std::string name;
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource final : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const AudioClipRef& clip() const { return clip_; }
  void SetClip(AudioClipRef clip) { clip_ = std::move(clip); }
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  void SetVolume(float v) { volume_ = v; }

  void Play();
  void Stop();
  bool isPlaying() const;
  int playCount() const { return playCount_; }  // how many times Play was called

  int channel() const { return channel_; }  // backend channel, -1 when none
  void SetChannel(int channel) { channel_ = channel; }

 protected:
  void OnLeaveScene() override;

 private:
  AudioClipRef clip_;
  bool mute_ = false;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool playing_ = false;
  int playCount_ = 0;
  int channel_ = -1;
};

// The device side. The default one (null_audio.h) plays nothing; the SDL backend replaces it
// in the window.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSource& source) = 0;
  virtual void Stop(AudioSource& source) = 0;
  virtual void SetMute(AudioSource& source, bool mute) = 0;
  virtual bool IsPlaying(const AudioSource& source) const = 0;

  static AudioBackend& active();
  static void SetActive(AudioBackend* backend);  // nullptr: back to the silent one
};
