#include "content/game_statics.h"

#include "ads/max_manager.h"
#include "match/game_controller.h"
#include "match/name_tag.h"
#include "match/standings.h"
#include "player/player_move.h"
#include "match/match_events.h"

void ResetGameStatics() {
  GameController::stats.clear();
  GameController::statsCounter = GameController::kCharacterCount;
  GameController::gameStarted = false;
  GameController::timer = 0.0f;
  GameController::NextlevelIsOkay = false;
  GameController::CoinIsChanged = false;
  Standings::eliminations.clear();
  Standings::matchCoins = 0;
  MatchEvents::Clear();
  PlayerMove::collectedCoin = 0;
  Standings::matchTotal = 0;
  NameTag::namer = nullptr;
  MaxManager::_instance = nullptr;
  MaxManager::currentreward.clear();
  MaxManager::currentInter.clear();
}
