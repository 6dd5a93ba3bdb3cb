/*
 * Plays effect clips and applies the stored sound setting to two audio sources, either of which
 * may be gone.
 */
#include "player/effect_clips.h"

#include "match/stored_keys.h"

void PlayEffect(const Handle<AudioSource>& source, const std::vector<AudioClipRef>& clips, size_t index) {
  AudioSource* s = source.get();
  if (!s || index >= clips.size()) return;
  s->SetClip(clips[index]);
  s->Play();
}

void ApplyStoredSoundSetting(const Handle<AudioSource>& aSource, const Handle<AudioSource>& aSourceHex) {
  if (AudioSource* hex = aSourceHex.get()) hex->SetMute(false);
  // With sound on, `aSource` keeps whatever mute state it had.
  if (Stored::Sound.Get() != 1) return;
  if (AudioSource* s = aSource.get()) s->SetMute(true);
  if (AudioSource* hex = aSourceHex.get()) hex->SetMute(true);
}
