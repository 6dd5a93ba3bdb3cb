#pragma once
// The player's effect clips, by their index in the `sounds` lists, and how one is played.
#include <cstddef>
#include <vector>

#include "platform/audio/audio_source.h"

enum EffectClip : size_t { kBumpClip = 0, kJumpClip = 1, kTileClip = 2, kCoinClip = 3 };

// Gives `source` the clip `index` of `clips` and plays it. A source that is gone or a list too
// short for the index plays nothing.
void PlayEffect(const Handle<AudioSource>& source, const std::vector<AudioClipRef>& clips, size_t index);

// The start-of-scene sound setting: the tile source is unmuted, then both are muted when the
// stored "Sound" is 1 (sound off).
void ApplyStoredSoundSetting(const Handle<AudioSource>& aSource, const Handle<AudioSource>& aSourceHex);
