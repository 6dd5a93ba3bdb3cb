/*
 * Sources keep their own settings and play state and pass the sounding to one shared backend, a
 * silent one until SetActive installs another.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/null_audio.h"

namespace {
NullAudio g_silence;
AudioBackend* g_backend = &g_silence;
}  // namespace

AudioBackend& AudioBackend::active() { return *g_backend; }
void AudioBackend::SetActive(AudioBackend* backend) { g_backend = backend ? backend : &g_silence; }

// Copies the settings only: the new source has no channel, so destroying it cannot stop the
// original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), mute_(other.mute_), loop_(other.loop_), volume_(other.volume_) {}

AudioSource::~AudioSource() {
  if (channel_ >= 0) g_backend->Stop(*this);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (channel_ >= 0) g_backend->SetMute(*this, mute);
}

void AudioSource::Play() {
  ++playCount_;
  playing_ = clip_ != nullptr;
  if (clip_) g_backend->Play(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  g_backend->Stop(*this);
}

bool AudioSource::isPlaying() const {
  // `playing_` stays true after a clip that does not loop runs out, so the backend is asked.
  if (channel_ >= 0) return g_backend->IsPlaying(*this);
  return playing_ && loop_;  // no channel (silent): a looping clip counts as playing until stopped
}

void AudioSource::OnLeaveScene() {
  if (channel_ >= 0) g_backend->Stop(*this);
}
