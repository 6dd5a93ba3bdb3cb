#include "platform/audio/audio_source.h"

namespace {
AudioBackend* g_backend = nullptr;
}  // namespace

AudioBackend* AudioBackend::active() { return g_backend; }
void AudioBackend::SetActive(AudioBackend* backend) { g_backend = backend; }

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), mute_(other.mute_), loop_(other.loop_), volume_(other.volume_) {}

AudioSource::~AudioSource() {
  if (g_backend && channel_ >= 0) g_backend->Stop(*this);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (g_backend && channel_ >= 0) g_backend->SetMute(*this, mute);
}

void AudioSource::Play() {
  ++playCount_;
  playing_ = clip_ != nullptr;
  if (g_backend && clip_) g_backend->Play(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  if (g_backend) g_backend->Stop(*this);
}

bool AudioSource::isPlaying() const {
  if (g_backend && channel_ >= 0) return g_backend->IsPlaying(*this);
  return playing_ && loop_;  // silent: a looping clip counts as playing until stopped
}

void AudioSource::OnLeaveScene() {
  if (g_backend && channel_ >= 0) g_backend->Stop(*this);
}
