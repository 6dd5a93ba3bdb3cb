/*
 * Takes the clips and audio sources from the holder once, at start, then plays clips by index.
 * Jump and coin share one source, while the tile sound has its own.
 */
#include "player/player_sounds.h"

#include "match/game_controller.h"
#include "match/scene_names.h"
#include "player/effect_clips.h"
#include "player/player_manager.h"

void PlayerSounds::Start() {
  gm = GameObject::Find(SceneName::GameManager);
  if (auto* holder = gm ? gm->GetComponent<PlayerManager>() : nullptr) {
    sounds = holder->sounds;
    aSource = holder->aSource;
    aSourceHex = holder->aSourceHex;
  }
  // Must follow the copying above, since the setting is applied to the sources taken from the
  // holder.
  ApplyStoredSoundSetting(aSource, aSourceHex);
}

void PlayerSounds::JumpSound() { PlayClip(aSource, kJumpClip); }
void PlayerSounds::HexSound() { PlayClip(aSourceHex, kTileClip); }
void PlayerSounds::CoinSound() { PlayClip(aSource, kCoinClip); }

// Effects belong to the match: silent before the countdown ends and after the match is over.
void PlayerSounds::PlayClip(const Handle<AudioSource>& source, size_t clip) {
  if (!GameController::gameStarted) return;
  PlayEffect(source, sounds, clip);
}
