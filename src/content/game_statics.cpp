/*
 * Puts the process-wide state of the match, standings, ads, cached assets and services back to its
 * starting values in one call, because a scene load alone does not clear statics.
 */
#include "content/game_statics.h"

#include "ads/max_manager.h"
#include "content/character_content.h"
#include "match/game_controller.h"
#include "match/hud_labels.h"
#include "match/match_events.h"
#include "match/name_tag.h"
#include "match/standings.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/sdk/dev_sdks.h"
#include "player/player_move.h"

void ResetGameStatics(StoreReset store) {
  GameController::stats.clear();
  // Starts at the full character count, while the totals below start at zero.
  GameController::statsCounter = GameController::kCharacterCount;
  GameController::gameStarted = false;
  GameController::timer = 0.0f;
  GameController::NextlevelIsOkay = false;
  GameController::CoinIsChanged = false;
  CoinBalanceLabel::lastShown.reset();
  Standings::eliminations.clear();
  Standings::spareNames.clear();
  Standings::matchCoins = 0;
  MatchEvents::Clear();
  PlayerMove::collectedCoin = 0;
  Standings::matchTotal = 0;
  NameTag::namer = nullptr;
  MaxManager::_instance = nullptr;
  MaxManager::currentreward.clear();
  MaxManager::currentInter.clear();
  Resources::UnloadAll();
  // The looks are built from the catalogues and then kept, so they must be dropped too before new
  // catalogue data can show.
  ForgetLooks();
  InstallDevelopmentSdks(SdkSettings::Development(), DevAdDisplay::Instant);
  AudioBackend::SetActive(nullptr);
  // Kept leaves the installed store alone, so settings written during a session can still be read
  // afterwards.
  if (store == StoreReset::Fresh) PrefsStore::Install(nullptr);
}
